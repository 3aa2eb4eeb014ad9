#pragma once

#include "clock.h"
#include "virtual_timer_engine.h"

// A clock that runs on virtual time from a fixed start, with a fixed locale (German by
// default, so the labels read "13:05:09" and "15.12.26").
class VirtualClock : public Clock {
public:
    VirtualClock(const VirtualTimerEngine& engine, QDateTime start,
                 QLocale locale = QLocale(QLocale::German, QLocale::Germany))
        : m_engine(engine)
        , m_start(std::move(start))
        , m_startMs(m_start.toMSecsSinceEpoch())
        , m_locale(std::move(locale))
    {
    }

    QDateTime now() const override { return m_start.addMSecs(m_engine.now()); }
    qint64 nowMSecsSinceEpoch() const override { return m_startMs + m_engine.now(); }
    QLocale locale() const override { return m_locale; }
    // As the user changing the regional settings.
    void setLocale(QLocale locale) { m_locale = std::move(locale); }

private:
    const VirtualTimerEngine& m_engine;
    QDateTime m_start;
    qint64 m_startMs;
    QLocale m_locale;
};
