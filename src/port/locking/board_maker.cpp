/*
 * Builds the factory that makes relay board writers, each joining its board's device to the shared
 * timers, events and address lock.
 */
#include "board_maker.h"

#include "address_lock.h"
#include "board_device.h"
#include "board_writer.h"
#include "make_board_device.h"

Port::BoardMaker boardMaker(TimerEngine& timers, EventBoundary& events, AddressLock& lock,
                            std::function<qint64()> monotonicMs,
                            std::function<void(const QString&)> diagnostics)
{
    // Holds timers, events and lock by reference, so all three must outlive the returned maker.
    return [&timers, &events, &lock, monotonicMs = std::move(monotonicMs),
            diagnostics = std::move(diagnostics)](const BoardAddress& board,
                                                  std::function<void()> faultChanged) {
        BoardWriter::Links links;
        links.monotonicMs = monotonicMs;
        links.diagnostics = diagnostics;
        // Copies the kind, since the board reference may be gone when this runs.
        links.claim = [&lock, kind = board.kind](const QString& found) {
            lock.claimBoard(kind, found);
        };
        links.faultChanged = std::move(faultChanged);
        return std::make_unique<BoardWriter>(board, makeBoardDevice(board), timers, events,
                                             std::move(links));
    };
}
