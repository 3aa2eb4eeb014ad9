#pragma once

#include <QString>

// One output's row of the time switch as the user set it: whether it is selected, whether it
// switches every day, and its start and end moments, each a time text and a date text exactly
// as typed. A moment is compared with the clock face's texts.
struct SwitchRow {
    // What a new row holds.
    static QString designTime() { return QStringLiteral("00:00:00"); }
    static QString designDate() { return QStringLiteral("00.00.00"); }

    bool selected = false;
    // The dates follow the clock face's date, and the row goes on switching day after day.
    bool everyDay = false;
    QString startTime = designTime();
    QString startDate = designDate();
    QString endTime = designTime();
    QString endDate = designDate();

    bool operator==(const SwitchRow&) const = default;
};
