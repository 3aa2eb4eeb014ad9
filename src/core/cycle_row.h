#pragma once

#include "row_field.h"

#include <QString>
#include <array>

// One output's automatic cycle as the user set it: whether it is selected, and the run time,
// rest time and run count exactly as typed. The texts are converted only when the cycle uses
// them, so a text that is no number fails then, and not before.
struct CycleRow {
    // What a new row holds, kept as users have always seen it in the empty window.
    static QString designRunTime() { return QStringLiteral("Edit1"); }
    static QString designRestTime() { return QStringLiteral("Edit2"); }
    static QString designRunCount() { return QStringLiteral("Edit3"); }

    bool selected = false;
    QString runTime = designRunTime();
    QString restTime = designRestTime();
    QString runCount = designRunCount();

    bool operator==(const CycleRow&) const = default;

    static constexpr std::size_t fieldCount = 4;
    // Where earlier versions kept the fields in the settings file.
    static constexpr const char* legacySection = "Auto";

    // The fields of a cycle row: the settings file, the window "Automatisierung" and the
    // service's checks walk this table.
    static const std::array<RowField<CycleRow>, fieldCount>& fields()
    {
        static const std::array<RowField<CycleRow>, fieldCount> table = {{
            {"Cycle", FieldKind::Flag, &CycleRow::selected, {"CheckBox", {1, 2, 3, 4, 5, 6, 7, 8}}},
            {"RunTime",
             FieldKind::Milliseconds,
             &CycleRow::runTime,
             {"Edit", {1, 6, 9, 12, 15, 18, 21, 24}}},
            {"RestTime",
             FieldKind::Milliseconds,
             &CycleRow::restTime,
             {"Edit", {2, 4, 7, 10, 13, 16, 19, 22}}},
            {"RunCount",
             FieldKind::RunCount,
             &CycleRow::runCount,
             {"Edit", {3, 5, 8, 11, 14, 17, 20, 23}}},
        }};
        return table;
    }
};
