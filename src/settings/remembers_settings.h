#pragma once

class Settings;

// A window whose controls' values are remembered from one run to the next. It knows which of
// its controls they are and their keys; the program only hands it what was remembered at start
// and collects its values whenever it writes the settings file.
class RemembersSettings {
public:
    virtual ~RemembersSettings() = default;

    // Puts each remembered value into its control; a control without a usable value keeps
    // what it shows.
    virtual void restoreSettings(const Settings& remembered) = 0;
    // Adds the value of each remembered control.
    virtual void saveSettings(Settings& settings) const = 0;
};
