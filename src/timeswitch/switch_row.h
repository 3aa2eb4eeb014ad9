#pragma once

#include "moment_reader.h"

#include <optional>

class QCheckBox;
class QLineEdit;
class Timer;

// The controls of one output on the time-switch window, and what its two watchers remember.
struct SwitchRow {
    // One watcher's moment, as last read from its edits, and the latest clock reading it has
    // compared against since it started, or since the clock last stepped back by more than
    // two hours (nothing while the labels hold no readable moment).
    struct Watch {
        MomentReader moment;
        std::optional<qint64> seen;
    };

    int output;
    QCheckBox* selection;
    QLineEdit* startTime;
    QLineEdit* startDate;
    QCheckBox* everyDay;
    QLineEdit* endDate;
    QLineEdit* endTime;
    Timer* startWatcher;
    Timer* endWatcher;
    Watch start;
    Watch end;
};
