#include "virtual_timer_engine.h"

#include "timer.h"

#include <QCoreApplication>

void VirtualTimerEngine::schedule(Entry& entry, qint64 due)
{
    entry.due = due;
    entry.deliver = qMax(m_now, due + (m_lateness ? m_lateness() : 0));
    entry.order = m_order++;
}

void VirtualTimerEngine::start(Timer& timer, quint32 firstDelayMs, quint32 periodMs)
{
    if (m_shutDown)
        return;
    Entry& entry = m_entries[&timer];
    entry.period = periodMs;
    schedule(entry, m_now + firstDelayMs);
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
    Timer* next = nullptr;
    const Entry* best = nullptr;
    for (auto& [timer, entry] : m_entries) {
        if (entry.deliver > limit)
            continue;
        if (!best || entry.deliver < best->deliver
            || (entry.deliver == best->deliver && entry.order < best->order)) {
            best = &entry;
            next = timer;
        }
    }
    if (!next)
        return false;

    Entry& entry = m_entries.at(next);
    m_now = qMax(m_now, entry.deliver);
    const bool busy = entry.firing;
    schedule(entry, entry.due + entry.period);
    if (busy)
        return true; // a timer whose handler is still running skips this tick
    entry.firing = true;
    next->fire();
    // The handler may have stopped the timer, or the whole engine.
    const auto it = m_entries.find(next);
    if (it != m_entries.end())
        it->second.firing = false;
    QCoreApplication::sendPostedEvents();
    return true;
}

void VirtualTimerEngine::advanceTo(qint64 time)
{
    while (fireNext(time)) {
    }
    m_now = qMax(m_now, time);
}
