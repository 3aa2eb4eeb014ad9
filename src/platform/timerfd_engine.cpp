#include "timerfd_engine.h"

#include "no_timers.h"
#include "timer.h"

#include <QScopedValueRollback>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>

timespec TimerfdEngine::duration(quint32 ms)
{
    timespec span{};
    span.tv_sec = time_t(ms / 1000);
    span.tv_nsec = long(ms % 1000) * 1000000L;
    return span;
}

TimerfdEngine::TimerfdEngine()
    : m_glib(GlibFdWatch::create())
{
}

TimerfdEngine::Slot& TimerfdEngine::slotFor(Timer& timer)
{
    const auto found = m_slots.find(&timer);
    if (found != m_slots.end())
        return found->second;
    Slot& slot = m_slots[&timer];
    slot.fd = UniqueFd(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC));
    if (slot.fd.valid() && m_glib) {
        m_glib->add(slot.fd.get(), [this, &timer, &slot] { expire(timer, slot); });
    } else if (slot.fd.valid()) {
        slot.notifier = std::make_unique<QSocketNotifier>(slot.fd.get(), QSocketNotifier::Read);
        QObject::connect(slot.notifier.get(), &QSocketNotifier::activated, slot.notifier.get(),
                         [this, &timer, &slot] { expire(timer, slot); });
    }
    return slot;
}

void TimerfdEngine::start(Timer& timer, quint32 firstDelayMs, quint32 periodMs)
{
    if (m_shutDown)
        return;
    if (periodMs == 0) {
        stop(timer);
        return;
    }
    Slot& slot = slotFor(timer);
    if (!slot.fd.valid()) {
        m_fallback.start(timer, firstDelayMs, periodMs);
        return;
    }
    itimerspec spec{};
    spec.it_interval = duration(periodMs);
    spec.it_value = duration(firstDelayMs);
    // An all-zero first expiry would disarm the timer; a tick due now comes after 1 ns.
    if (firstDelayMs == 0)
        spec.it_value.tv_nsec = 1;
    // Setting the timer also drops the expirations it has counted but not yet delivered.
    if (::timerfd_settime(slot.fd.get(), 0, &spec, nullptr) != 0)
        throw NoTimers();
}

void TimerfdEngine::stop(Timer& timer)
{
    const auto found = m_slots.find(&timer);
    if (found == m_slots.end())
        return;
    if (!found->second.fd.valid())
        m_fallback.stop(timer);
    else if (!disarm(found->second))
        throw NoTimers();
}

void TimerfdEngine::remove(Timer& timer) noexcept
{
    // Closing the timerfd stops its ticks; the watch of it goes first, while it is still open.
    const auto found = m_slots.find(&timer);
    if (found != m_slots.end() && m_glib && found->second.fd.valid())
        m_glib->remove(found->second.fd.get());
    m_slots.erase(&timer);
    m_fallback.remove(timer);
}

void TimerfdEngine::shutdown()
{
    // A timerfd that cannot be disarmed is harmless from here on: expire() drops its ticks.
    m_shutDown = true;
    for (const auto& entry : m_slots) {
        if (entry.second.fd.valid())
            disarm(entry.second);
    }
    m_fallback.shutdown();
}

bool TimerfdEngine::disarm(const Slot& slot)
{
    const itimerspec never{};
    return ::timerfd_settime(slot.fd.get(), 0, &never, nullptr) == 0;
}

void TimerfdEngine::expire(Timer& timer, Slot& slot)
{
    // One read takes every expiration counted so far, so ticks missed while the thread was busy
    // make one tick. Once the timer was set or disarmed, nothing is left to read. Ticks that
    // fall due while this timer's handler still runs (a modal loop inside it) are dropped.
    std::uint64_t expirations = 0;
    if (::read(slot.fd.get(), &expirations, sizeof expirations) != sizeof expirations)
        return;
    if (expirations == 0 || slot.firing || m_shutDown)
        return;
    const QScopedValueRollback firing(slot.firing, true);
    timer.fire();
}
