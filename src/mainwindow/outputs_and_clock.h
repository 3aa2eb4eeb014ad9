#pragma once

#include <QString>

// What the automatic-control and time-switch windows use of the main window: the code click
// of an output's LED button and the texts its clock and date labels show. The main window
// implements it; tests may put a recorder in its place.
class OutputsAndClock {
public:
    virtual ~OutputsAndClock() = default;

    // The code click of output n's LED button (n = 1 to 8): toggles that output from its
    // present state, with its cue and LED, and does nothing else.
    virtual void clickLedButton(int output) = 0;
    // The text of the clock label, in the regional long time format.
    virtual QString clockLabelText() const = 0;
    // The text of the date label, in the regional short date format.
    virtual QString dateLabelText() const = 0;
};
