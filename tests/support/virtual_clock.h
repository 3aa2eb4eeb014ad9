#pragma once

#include "clock.h"
#include "virtual_timer_engine.h"

// A clock that runs on virtual time from a fixed start, with a fixed locale (German by
// default, so the labels read "13:05:09" and "15.12.26") and a fixed zone (Berlin by default),
// whatever the machine's.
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

    QDateTime now() const override
    {
        const QDateTime reading = m_start.addMSecs(m_engine.now() + m_drift);
        m_drift += m_perReading;
        return reading;
    }
    qint64 nowMSecsSinceEpoch() const override { return m_startMs + m_engine.now() + m_drift; }
    QLocale locale() const override { return m_locale; }
    // As the user changing the regional settings.
    void setLocale(QLocale locale) { m_locale = std::move(locale); }
    QTimeZone timeZone() const override { return m_zone; }
    void setTimeZone(QTimeZone zone) { m_zone = std::move(zone); }

    // The wall clock steps by ms (back if negative), as time synchronisation or a resume from
    // suspend makes it; the timers' virtual time runs on undisturbed.
    void step(qint64 ms)
    {
        m_start = m_start.addMSecs(ms);
        m_startMs += ms;
    }
    // Every reading of now() moves the clock on by ms, as the real clock moves on between two
    // readings within one handler.
    void setAdvancePerReading(qint64 ms) { m_perReading = ms; }

private:
    const VirtualTimerEngine& m_engine;
    QDateTime m_start;
    qint64 m_startMs;
    QLocale m_locale;
    QTimeZone m_zone{QByteArrayLiteral("Europe/Berlin")};
    qint64 m_perReading = 0;
    mutable qint64 m_drift = 0;
};
