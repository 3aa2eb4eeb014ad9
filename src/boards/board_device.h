#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// One relay board of one kind. Bit n of a byte is output n + 1 as the board takes it (relay
// on or line high); inversion and the writing policy are BoardWriter's. Bits at or beyond
// relayCount() are never sent. Every call throws BoardFault when the board is not there or
// refuses; the device is then closed.
class BoardDevice {
public:
    virtual ~BoardDevice() = default;

    // Finds the board the address names, without sending anything to it, and tells what picks
    // it out whatever the address says, so that a program can make sure no other drives it
    // before it sends anything: the HID board's ID, the FT245 board's serial number, the
    // tty's canonical path, the GPIO chip's name. open() then opens exactly this board.
    virtual QString find() = 0;
    // Opens the board find() found, or finds it first, and brings its outputs to lines, with
    // as little in between as the board allows.
    virtual void open(quint8 lines) = 0;
    // Whether a board is found or open: close() leaves neither.
    virtual bool isOpen() const = 0;
    // Sends the outputs in which to their level in lines. which may cover all outputs: the
    // whole state again.
    virtual void write(quint8 lines, quint8 which) = 0;
    // The outputs as the board itself reports them, for the boards that can tell; nothing
    // for the others.
    virtual std::optional<quint8> readBack() = 0;
    // Leaves the outputs as they are.
    virtual void close() = 0;

    // The relays or lines the board has; for a board found only on opening, the most it can
    // have until then.
    virtual int relayCount() const = 0;
    // The board in German, for the port list and messages ("HID-Relaiskarte ABCDE, 8 Relais").
    virtual QString description() const = 0;
};
