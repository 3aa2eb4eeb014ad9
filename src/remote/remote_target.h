#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// What remote control needs of the program: the outputs' states and their LED buttons, and the
// two mode check boxes. The program implements it with its own controls, so that a command
// does exactly what a click does (the cue plays, the indicator and the LED follow, a cycle or
// the watchers start and stop). Outputs are numbered 1 to 8.
class RemoteTarget {
public:
    // A selected row of the time switch: when it switches its output on and off next; nothing
    // where it never will again.
    struct NextMoments {
        int output;
        std::optional<QDateTime> start;
        std::optional<QDateTime> end;
    };

    virtual ~RemoteTarget() = default;

    virtual bool isOutputOn(int output) const = 0;
    // The code click of output's LED button: it toggles the output.
    virtual void clickOutput(int output) = 0;

    // "Automatischesteuerung": whether it is checked; setting it runs the check box's click
    // handler when the state changes.
    virtual bool automatic() const = 0;
    virtual void setAutomatic(bool on) = 0;
    // "Zeitsteuerung", likewise.
    virtual bool timeControl() const = 0;
    virtual void setTimeControl(bool on) = 0;

    // The name the user gave output; empty where there is none.
    virtual QString outputName(int output) const = 0;
    // The port or relay board the program drives, as the settings file writes it ("$378",
    // "hid:ABCDE"); empty where it is not known.
    virtual QString addressText() const = 0;
    // One entry for each selected row of the time switch.
    virtual QList<NextMoments> nextMoments() const = 0;
};
