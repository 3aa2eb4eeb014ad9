/*
 * Holds a timer's settings and leaves the ticking to the engine: each real change goes through
 * restart(), and the engine calls back fire(), which runs the handler inside the event boundary.
 * With a clock to align to, the delay is worked out anew at each tick.
 */
#include "timer.h"

#include "clock.h"
#include "event_boundary.h"
#include "timer_engine.h"

#include <QDateTime>

Timer::Timer(TimerEngine& engine, EventBoundary& events, std::function<void()> onTimer,
             bool enabled, quint32 interval)
    : m_engine(engine)
    , m_events(events)
    , m_onTimer(std::move(onTimer))
    , m_enabled(enabled)
    , m_interval(interval)
{
    restart();
}

Timer::~Timer()
{
    // The engine knows this timer by its address, which must not outlive it there.
    m_engine.remove(*this);
}

void Timer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    restart();
}

void Timer::setInterval(quint32 interval)
{
    if (interval == m_interval)
        return;
    m_interval = interval;
    restart();
}

void Timer::alignTo(const Clock& clock, int phaseMs)
{
    // Only the address is kept and read again at later ticks, so the clock must outlive this
    // timer.
    m_alignClock = &clock;
    m_alignPhase = phaseMs;
    restart();
}

void Timer::restart()
{
    if (running())
        m_engine.start(*this, firstDelay(), m_interval);
    else
        m_engine.stop(*this);
}

quint32 Timer::firstDelay() const
{
    if (!m_alignClock)
        return m_interval;
    const qint64 now = m_alignClock->nowMSecsSinceEpoch();
    // With now = 10510, interval 1000 and phase 500, aim is 11010, which rounds to second 11; the
    // delay is 11500 - 10510 = 990, making up for a tick 10 ms late.
    const qint64 aim = now + m_interval - m_alignPhase;
    // Round to the nearest whole second (floor division, so times before 1970 work too).
    const qint64 second = (aim + 500 >= 0 ? (aim + 500) / 1000 : (aim + 500 - 999) / 1000);
    const qint64 delay = second * 1000 + m_alignPhase - now;
    // With a short interval the nearest moment may already be past; a negative delay would wrap to
    // a huge unsigned one.
    return quint32(qMax<qint64>(delay, 0));
}

void Timer::fire()
{
    // Re-aim before the handler runs, so that a handler which changes the timer has the
    // last word.
    if (m_alignClock && running())
        m_engine.start(*this, firstDelay(), m_interval);
    m_events.run(m_onTimer);
}
