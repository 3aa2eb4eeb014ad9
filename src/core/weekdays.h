#pragma once

#include <QLocale>
#include <QString>
#include <QtGlobal>
#include <variant>

// The days of the week a row switches on, written as English three-letter names in lists and
// ranges: "Mon-Fri", "Sat,Sun", "Mon,Wed,Fri"; a range may run over the week's end, "Fri-Mon".
class Weekdays {
public:
    // Every day.
    Weekdays() = default;

    // Reads text in any case, blanks around the names ignored: the days, or why text names
    // none, naming the part that is wrong.
    static std::variant<Weekdays, QString> parse(const QString& text);

    // dayOfWeek as QDate::dayOfWeek gives it: 1 is Monday, 7 Sunday.
    bool includesDay(int dayOfWeek) const;
    bool isEveryDay() const;

    // The shortest form in files: three or more days in a row as a range, also over the week's
    // end ("Sun-Fri"), the others listed in the order of the week; "Mon-Sun" for every day.
    QString text() const;
    // The same with the locale's short day names, "Mo–Fr" in German.
    QString displayText(const QLocale& locale) const;

    bool operator==(const Weekdays&) const = default;

private:
    explicit Weekdays(quint8 days)
        : m_days(days)
    {
    }

    // Bit d - 1 for day d.
    quint8 m_days = 0x7f;
};
