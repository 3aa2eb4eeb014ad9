#pragma once

#include "timer.h"

#include <QLocale>
#include <QObject>
#include <QString>

class Clock;
struct CoreServices;

// The time and date as the program shows them: once a second, a few milliseconds after the
// clock's second begins, the time in the regional long time format and the date in the short
// date format. The main window's clock and date labels show these texts, and the time switch
// compares its moments with them, so what is shown and what switches never disagree.
class ClockFace : public QObject {
    Q_OBJECT
public:
    // What shows before the first tick.
    static QString designTime() { return QStringLiteral("00:00:00"); }
    static QString designDate() { return QStringLiteral("00.00.00"); }

    explicit ClockFace(const CoreServices& services);

    const QString& timeText() const { return m_time; }
    const QString& dateText() const { return m_date; }
    // The regional settings of the last tick's texts (the system's until the first tick).
    const QLocale& locale() const { return m_locale; }

    // Today's date in the short date format, read from the clock now rather than at the last
    // tick.
    QString todayText() const;

    // The ticks of the clock face ("Time" of the main window).
    Timer& timer() { return m_timer; }

signals:
    // Every tick, after the texts have been read; the locale first when it changed.
    void localeChanged(const QLocale& locale);
    void timeChanged(const QString& time);
    // After timeChanged, only when the date shows another day (midnight, a clock step, other
    // regional settings).
    void dateChanged(const QString& date);

private:
    void tick();

    const Clock& m_clock;
    QLocale m_locale;
    QString m_time = designTime();
    QString m_date = designDate();
    Timer m_timer;
};
