#pragma once

#include <QString>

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
};
