#pragma once

#include "row_field.h"

#include <QString>
#include <array>

// One output's row of the time switch as the user set it: whether it is selected, whether it
// switches every day, and its start and end moments, each a time text and a date text as the
// window shows them (the locale's formats) or exactly as typed. A moment is compared with the
// clock face's texts.
struct TimeRow {
    // What a new row holds.
    static QString designTime() { return QStringLiteral("00:00:00"); }
    static QString designDate() { return QStringLiteral("00.00.00"); }
    // What the start does, as the file writes it: the end does the reverse, or toggles too.
    static QString switchOn() { return QStringLiteral("on"); }
    static QString switchOff() { return QStringLiteral("off"); }
    static QString toggle() { return QStringLiteral("toggle"); }
    static QString everyDayOfTheWeek() { return QStringLiteral("Mon-Sun"); }

    bool selected = false;
    // The dates follow the clock face's date, and the row goes on switching day after day.
    bool everyDay = false;
    QString startTime = designTime();
    QString startDate = designDate();
    QString endTime = designTime();
    QString endDate = designDate();
    QString action = switchOn();
    // The days of the week an every-day row switches on; a period belongs to the day it starts.
    QString days = everyDayOfTheWeek();
    // A window of the day that a start or end moment is kept in (a sun moment that moves with
    // the seasons, "sunset, but not after 21:00"); empty for none.
    QString startNotBefore;
    QString startNotAfter;
    QString endNotBefore;
    QString endNotAfter;

    bool operator==(const TimeRow&) const = default;

    static constexpr std::size_t fieldCount = 12;
    // Where earlier versions kept the fields in the settings file.
    static constexpr const char* legacySection = "Time1";

    // The fields of a time row: the settings file, the window "Zeitschaltung", the schedule file
    // and the service's checks walk this table.
    static const std::array<RowField<TimeRow>, fieldCount>& fields()
    {
        static const std::array<RowField<TimeRow>, fieldCount> table = {{
            {"TimeSwitch",
             FieldKind::Flag,
             &TimeRow::selected,
             {"CheckBox", {1, 2, 3, 4, 5, 6, 7, 8}}},
            {"EveryDay",
             FieldKind::Flag,
             &TimeRow::everyDay,
             {"CheckBox", {9, 10, 11, 12, 13, 14, 15, 16}}},
            {"Start",
             FieldKind::Time,
             &TimeRow::startTime,
             {"Edit", {1, 2, 4, 6, 7, 9, 10, 12}},
             0},
            {"StartDate",
             FieldKind::Date,
             &TimeRow::startDate,
             {"Edit", {13, 15, 16, 18, 19, 21, 22, 24}},
             1},
            {"End",
             FieldKind::Time,
             &TimeRow::endTime,
             {"Edit", {25, 5, 11, 17, 26, 28, 30, 32}},
             2},
            {"EndDate",
             FieldKind::Date,
             &TimeRow::endDate,
             {"Edit", {23, 3, 8, 14, 20, 27, 29, 31}},
             3},
            {"Action",
             FieldKind::Action,
             &TimeRow::action,
             {"ComboBox", {1, 2, 3, 4, 5, 6, 7, 8}},
             -1,
             false},
            {"Days",
             FieldKind::Weekdays,
             &TimeRow::days,
             {"DayBox", {1, 2, 3, 4, 5, 6, 7, 8}},
             -1,
             false},
            {"StartNotBefore",
             FieldKind::Limit,
             &TimeRow::startNotBefore,
             {"Edit", {33, 34, 35, 36, 37, 38, 39, 40}},
             -1,
             false},
            {"StartNotAfter",
             FieldKind::Limit,
             &TimeRow::startNotAfter,
             {"Edit", {41, 42, 43, 44, 45, 46, 47, 48}},
             -1,
             false},
            {"EndNotBefore",
             FieldKind::Limit,
             &TimeRow::endNotBefore,
             {"Edit", {49, 50, 51, 52, 53, 54, 55, 56}},
             -1,
             false},
            {"EndNotAfter",
             FieldKind::Limit,
             &TimeRow::endNotAfter,
             {"Edit", {57, 58, 59, 60, 61, 62, 63, 64}},
             -1,
             false},
        }};
        return table;
    }
};
