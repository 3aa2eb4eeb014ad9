#pragma once

#include <QString>

// The secondary windows the main menu opens.
enum class SecondaryWindow { Aktualisierung, Port1, Auto, Time1, Sound, Fernsteuerung, Form7 };

// What the main window asks of the windows created after it. The program object implements
// it, since those windows do not exist yet when the main window is built.
class MainWindowLinks {
public:
    virtual ~MainWindowLinks() = default;

    // The refresh interval as typed in the refresh-interval dialog, read on every refresh tick
    // and when the dialog confirms it.
    virtual QString refreshIntervalText() const = 0;
    // Plays a cue if the sound switch is on.
    virtual void PlayCue(const QString& cue) = 0;
    virtual void showModal(SecondaryWindow window) = 0;

    // Automatic control: start the selected outputs' cycles, or stop every cycle.
    virtual void startAutomaticControl() = 0;
    virtual void stopAutomaticControl() = 0;

    // Time switch: arm the selected outputs' start watchers, or stop every start watcher.
    virtual void startTimeControl() = 0;
    virtual void stopTimeControl() = 0;
    // The date label shows another date (a new day, a clock step, another regional format).
    virtual void dateLabelChanged() = 0;

    // Empties the Info window's progress bar.
    virtual void resetInfoProgress() = 0;

    // The main window closes, which ends the program: what the user set is remembered.
    virtual void programEnding() = 0;
};
