#pragma once

class QCheckBox;
class QLineEdit;
class Timer;

// The controls of one output on the time-switch window.
struct SwitchRow {
    int output;
    QCheckBox* selection;
    QLineEdit* startTime;
    QLineEdit* startDate;
    QCheckBox* everyDay;
    QLineEdit* endDate;
    QLineEdit* endTime;
    Timer* startWatcher;
    Timer* endWatcher;
};
