#pragma once

// The secondary windows the main menu opens.
enum class SecondaryWindow { Aktualisierung, Port1, Auto, Time1, Sound, Fernsteuerung, Form7 };

// What the main window asks of the windows created after it. The program object implements
// it, since those windows do not exist yet when the main window is built.
class MainWindowLinks {
public:
    virtual ~MainWindowLinks() = default;

    virtual void showModal(SecondaryWindow window) = 0;
    // Empties the Info window's progress bar.
    virtual void resetInfoProgress() = 0;
    // The main window closes, which ends the program: what the user set is remembered, and
    // the engine stops.
    virtual void programEnding() = 0;
};
