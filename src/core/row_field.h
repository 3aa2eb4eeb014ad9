#pragma once

#include "output_count.h"
#include "settings_keys.h"

#include <QString>
#include <array>
#include <variant>

// What a field of a row holds: it says how the settings file writes it, how the window shows and
// takes it, and what the service accepts.
enum class FieldKind {
    // true or false; a box in the window.
    Flag,
    // A whole number of milliseconds above 0.
    Milliseconds,
    // A whole number above 0; left out for no limit.
    RunCount,
    // A clock time, HH:MM:SS in the file and the locale's long time format in the window; or the
    // sun's moment, "sunset-00:30", the same in both.
    Time,
    // YYYY-MM-DD in the file; the locale's short date format in the window.
    Date,
    // on, off or toggle: what the start does to the output (the end does the reverse).
    Action,
    // Days of the week, "Mon-Fri", "Sat,Sun".
    Weekdays,
    // A clock time as Time, or nothing: no limit.
    Limit,
};

// The control that shows a field of output n's row in the window, by the kind and the number in
// its name ("Edit" and 1, 2, 4, … for outputs 1, 2, 3, …). Earlier versions kept the field in
// the settings file under the control's name, in a section named after the window.
struct FieldControl {
    const char* kind;
    std::array<int, outputCount> numbers;

    int number(int output) const { return numbers.at(std::size_t(output - 1)); }
    QString name(int output) const { return QLatin1String(kind) + QString::number(number(output)); }
};

// One field of a row kind (CycleRow, TimeRow): its key in output n's section of the settings
// file ([Output3] Start=), what it holds, where the row keeps it, the window's control, and for
// the time row its line among the output's lines of a schedule file.
template <class Row> struct RowField {
    using Member = std::variant<bool Row::*, QString Row::*>;

    const char* key;
    FieldKind kind;
    Member member;
    FieldControl control;
    // 0 to 3: start time, start date, end time and end date; -1 for a field not in the file.
    int scheduleLine = -1;
    // Whether earlier versions wrote the field (under the control's name).
    bool legacy = true;

    QString name(int output) const
    {
        return SettingsKeys::outputSection(output) + u'/' + QLatin1String(key);
    }
    QString legacyName(int output) const
    {
        return legacy ? QLatin1String(Row::legacySection) + u'/' + control.name(output) : QString();
    }
};
