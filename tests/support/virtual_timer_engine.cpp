/*
 * Runs timers on a simulated clock. m_entries holds the state of each armed timer; m_queue holds
 * keys sorted by delivery time, and outdated ones are dropped when they reach the top. advanceTo()
 * calls fireNext() until nothing is due within its limit. A tick is rescheduled before its handler
 * runs, so the handler can stop or restart its own timer.
 */
#include "virtual_timer_engine.h"

#include "timer.h"

#include <QCoreApplication>

void VirtualTimerEngine::schedule(Timer* timer, Entry& entry, qint64 due)
{
    entry.due = due;
    // Lateness shifts the delivery but not due: 1000 with 30 late fires at 1030, and a period of
    // 500 still leads to 1500.
    entry.deliver = qMax(m_now, due + (m_lateness ? m_lateness() : 0));
    entry.order = m_order++;
    m_queue.push({entry.deliver, entry.order, timer});
}

void VirtualTimerEngine::dropStaleKeys()
{
    while (!m_queue.empty()) {
        const auto& [deliver, order, timer] = m_queue.top();
        const auto it = m_entries.find(timer);
        if (it != m_entries.end() && it->second.order == order)
            return;
        m_queue.pop();
    }
}

void VirtualTimerEngine::start(Timer& timer, quint32 firstDelayMs, quint32 periodMs)
{
    if (m_shutDown)
        return;
    // A restart keeps the existing entry and its firing flag, so a handler that restarts its own
    // timer is still not re-entered.
    const auto [it, added] = m_entries.try_emplace(&timer, Entry{0, 0, 0, 0});
    it->second.period = periodMs;
    schedule(&timer, it->second, m_now + firstDelayMs);
}

void VirtualTimerEngine::stop(Timer& timer)
{
    m_entries.erase(&timer);
}

bool VirtualTimerEngine::isScheduled(const Timer& timer) const
{
    return m_entries.count(const_cast<Timer*>(&timer)) != 0;
}

qint64 VirtualTimerEngine::nextTick(const Timer& timer) const
{
    const auto it = m_entries.find(const_cast<Timer*>(&timer));
    return it == m_entries.end() ? -1 : it->second.deliver;
}

bool VirtualTimerEngine::fireNext(qint64 limit)
{
    dropStaleKeys();
    if (m_queue.empty() || std::get<0>(m_queue.top()) > limit)
        return false;
    Timer* next = std::get<2>(m_queue.top());
    m_queue.pop();
    Entry& entry = m_entries.at(next);
    m_now = qMax(m_now, entry.deliver);
    const bool busy = entry.firing;
    qint64 nextDue = entry.due + entry.period;
    // Missed periods collapse into one tick on the old phase: due 1000, period 500, now 2700 gives
    // 1500 + 3 * 500 = 3000.
    if (entry.period > 0 && nextDue <= m_now)
        nextDue += ((m_now - nextDue) / entry.period + 1) * entry.period;
    schedule(next, entry, nextDue);
    if (busy)
        return true; // a timer whose handler is still running skips this tick
    entry.firing = true;
    next->fire();
    // The handler may have stopped the timer, or the whole engine.
    const auto it = m_entries.find(next);
    if (it != m_entries.end())
        it->second.firing = false;
    if (m_afterTick && !m_shutDown)
        m_afterTick(*next);
    QCoreApplication::sendPostedEvents();
    return true;
}

void VirtualTimerEngine::advanceTo(qint64 time)
{
    // What the test did just now, a real loop would take up before any time passes.
    QCoreApplication::sendPostedEvents();
    while (fireNext(time)) {
    }
    // A nested advance or a stall in a handler may have gone past time already; the clock must not
    // run back.
    m_now = qMax(m_now, time);
}
