#include "qt_timer_engine.h"

#include "timer.h"

#include <QScopedValueRollback>
#include <limits>

int QtTimerEngine::capped(quint32 ms)
{
    // Longer intervals than Qt accepts (about 24.8 days) are capped; a period of weeks stops
    // the ticks in effect either way.
    return int(qMin<quint32>(ms, quint32(std::numeric_limits<int>::max())));
}

void QtTimerEngine::start(Timer& timer, quint32 firstDelayMs, quint32 periodMs)
{
    if (m_shutDown)
        return;
    Slot& slot = m_slots[&timer];
    if (!slot.qtimer) {
        slot.qtimer = std::make_unique<QTimer>();
        slot.qtimer->setTimerType(Qt::PreciseTimer);
        QObject::connect(slot.qtimer.get(), &QTimer::timeout, slot.qtimer.get(),
                         [this, &timer] { fire(timer); });
    }
    slot.period = capped(periodMs);
    slot.firstShot = firstDelayMs != periodMs;
    slot.qtimer->start(capped(firstDelayMs));
}

void QtTimerEngine::stop(Timer& timer)
{
    const auto it = m_slots.find(&timer);
    if (it != m_slots.end() && it->second.qtimer)
        it->second.qtimer->stop();
}

void QtTimerEngine::remove(Timer& timer) noexcept
{
    m_slots.erase(&timer);
}

void QtTimerEngine::shutdown()
{
    m_shutDown = true;
    for (auto& [timer, slot] : m_slots)
        slot.qtimer->stop();
}

void QtTimerEngine::fire(Timer& timer)
{
    const auto it = m_slots.find(&timer);
    if (m_shutDown || it == m_slots.end())
        return;
    Slot& slot = it->second;
    if (slot.firstShot) {
        slot.firstShot = false;
        slot.qtimer->start(slot.period);
    }
    // Qt holds back a timer's ticks while its handler still runs, but a timer restarted at its
    // tick (above after a first delay of its own, or re-aimed at the clock before the handler)
    // counts as a new one to Qt and would tick into a modal loop the handler opens. Those
    // ticks are dropped here, as the timerfd engine drops them.
    if (slot.firing)
        return;
    const QScopedValueRollback firing(slot.firing, true);
    timer.fire();
}
