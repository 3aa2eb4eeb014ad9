#pragma once

#include <QLocale>
#include <QString>
#include <optional>

// Reads a time text and a date text as one moment of naive local wall time: the date and
// time fields as the clock label and the date label show them, in whole seconds, without
// any time-zone arithmetic. Across a change to or from summer time the moments therefore
// follow the labels: the skipped hour never occurs and the repeated hour reads as the same
// moments twice.
//
// Only texts written exactly in the labels' formats are moments. A watcher reads the same
// texts every second, so the last texts and what they stand for are kept.
class MomentReader {
public:
    std::optional<qint64> read(const QLocale& locale, const QString& time, const QString& date);
    // The moment of the texts last read.
    std::optional<qint64> lastMoment() const { return m_moment; }

private:
    QLocale m_locale;
    QString m_time;
    QString m_date;
    std::optional<qint64> m_seconds;
    std::optional<qint64> m_day;
    std::optional<qint64> m_moment;
    bool m_read = false;
};
