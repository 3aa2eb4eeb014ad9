#pragma once

#include "glib_fd_watch.h"
#include "qt_timer_engine.h"
#include "timer_engine.h"
#include "unique_fd.h"

#include <QSocketNotifier>
#include <ctime>
#include <memory>
#include <unordered_map>

// Ticks from Linux timerfds watched on the program's one thread. The kernel counts each
// period from the due time of the previous tick with nanosecond precision, so a 10 ms cycle
// runs at 10 ms, not rounded up to whole milliseconds as Qt's timers are. Ticks missed while
// the thread was busy are made up by one tick, never by a burst, and a timer whose handler is
// still running (a modal loop inside it) does not tick again until the handler has returned;
// both as with Qt's timers. A timer whose timerfd cannot be made ticks from Qt's timers.
// The timerfds are watched straight from glib's main loop where Qt runs on glib, through
// socket notifiers elsewhere.
class TimerfdEngine : public TimerEngine {
public:
    TimerfdEngine();

    void start(Timer& timer, quint32 firstDelayMs, quint32 periodMs) override;
    void stop(Timer& timer) override;
    void remove(Timer& timer) noexcept override;
    std::size_t timerCount() const override { return m_slots.size() + m_fallback.timerCount(); }
    void shutdown() override;

private:
    struct Slot {
        UniqueFd fd;
        // Only where there is no glib watch.
        std::unique_ptr<QSocketNotifier> notifier;
        bool firing = false;
    };

    static timespec duration(quint32 ms);
    Slot& slotFor(Timer& timer);
    // Whether the timerfd could be disarmed.
    static bool disarm(const Slot& slot);
    void expire(Timer& timer, Slot& slot);

    std::unordered_map<Timer*, Slot> m_slots;
    QtTimerEngine m_fallback;
    // After the slots: it ends first, while their timerfds are still open.
    std::unique_ptr<GlibFdWatch> m_glib;
    bool m_shutDown = false;
};
