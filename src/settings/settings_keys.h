#pragma once

#include "settings_key.h"
#include "window_controls.h"

// Every key of the settings file, named here and nowhere else. A window's values sit in a
// group of its own and are named "group/control" after the window's control, as every earlier
// version wrote them, so an old file restores as it always did. Remembering a new window's
// values takes its keys here and a RemembersSettings of its own.
class SettingsKeys {
public:
    SettingsKeys() = delete;

    // "Aktualisierung": the refresh interval as typed.
    static TextKey refreshInterval() { return TextKey(QStringLiteral("Aktualisierung/Edit1")); }

    // "Port1": the port address in force, and the dialog's edit, which may hold a text typed
    // after the last O.K.
    static TextKey portAddress() { return TextKey(QStringLiteral("Port1/PortAddress")); }
    static TextKey portEdit() { return TextKey(QStringLiteral("Port1/Edit1")); }

    // "Auto": per output its cycle as "Automatisierung" shows it, each value under the name of
    // its control there (window_controls.h): the selection box and the run time, rest time and
    // run count edits.
    static FlagKey cycleSelected(int output)
    {
        return autoFlag(cycleControls.at(std::size_t(output - 1)).selection);
    }
    static TextKey runTime(int output)
    {
        return autoText(cycleControls.at(std::size_t(output - 1)).runTime);
    }
    static TextKey restTime(int output)
    {
        return autoText(cycleControls.at(std::size_t(output - 1)).restTime);
    }
    static TextKey runCount(int output)
    {
        return autoText(cycleControls.at(std::size_t(output - 1)).runCount);
    }

    // "Time1": per output its row as "Zeitschaltung" shows it, each value under the name of its
    // control there (window_controls.h): the selection and every-day boxes and the start and
    // end moments; and the file names its open and save dialogs offer.
    static FlagKey timeSwitchSelected(int output)
    {
        return timeFlag(switchControls.at(std::size_t(output - 1)).selection);
    }
    static FlagKey everyDay(int output)
    {
        return timeFlag(switchControls.at(std::size_t(output - 1)).everyDay);
    }
    static TextKey startTime(int output)
    {
        return timeText(switchControls.at(std::size_t(output - 1)).startTime);
    }
    static TextKey startDate(int output)
    {
        return timeText(switchControls.at(std::size_t(output - 1)).startDate);
    }
    static TextKey endTime(int output)
    {
        return timeText(switchControls.at(std::size_t(output - 1)).endTime);
    }
    static TextKey endDate(int output)
    {
        return timeText(switchControls.at(std::size_t(output - 1)).endDate);
    }
    static TextKey openedSchedule() { return TextKey(QStringLiteral("Time1/OpenDialog1")); }
    static TextKey savedSchedule() { return TextKey(QStringLiteral("Time1/SaveDialog1")); }

    // "Sound": the sound switch.
    static FlagKey soundSwitch() { return FlagKey(QStringLiteral("Sound/CheckBox1")); }

    // "Fernsteuerung": remote control over MQTT as O.K. last confirmed it. The password file
    // is named here; the password itself is never written.
    static FlagKey remoteEnabled() { return FlagKey(QStringLiteral("Fernsteuerung/CheckBox1")); }
    static TextKey remoteHost() { return TextKey(QStringLiteral("Fernsteuerung/Edit1")); }
    // Empty for the standard port of the transport.
    static TextKey remotePort() { return TextKey(QStringLiteral("Fernsteuerung/Edit2")); }
    static FlagKey remoteTls() { return FlagKey(QStringLiteral("Fernsteuerung/CheckBox2")); }
    static TextKey remoteUser() { return TextKey(QStringLiteral("Fernsteuerung/Edit3")); }
    static TextKey remotePasswordFile() { return TextKey(QStringLiteral("Fernsteuerung/Edit4")); }
    static TextKey remoteCaFile() { return TextKey(QStringLiteral("Fernsteuerung/Edit5")); }
    static TextKey remoteNode() { return TextKey(QStringLiteral("Fernsteuerung/Edit6")); }
    static FlagKey remoteDiscovery() { return FlagKey(QStringLiteral("Fernsteuerung/CheckBox3")); }
    // The node under which the program's retained messages may still lie on the broker; once
    // the program owns another node, that one is emptied.
    static TextKey remotePublishedNode()
    {
        return TextKey(QStringLiteral("Fernsteuerung/PublishedNode"));
    }

    // "velumatd": what only the service reads, as there is no window to switch it: the modes it
    // switches on at its start, and whether it clears the outputs ("clear") or keeps them
    // ("keep") when it stops.
    static FlagKey serviceTimeControl() { return FlagKey(QStringLiteral("velumatd/TimeControl")); }
    static FlagKey serviceAutoControl() { return FlagKey(QStringLiteral("velumatd/AutoControl")); }
    static TextKey serviceOnStop() { return TextKey(QStringLiteral("velumatd/OnStop")); }

private:
    static TextKey autoText(int edit) { return TextKey(QStringLiteral("Auto/Edit%1").arg(edit)); }
    static FlagKey autoFlag(int box) { return FlagKey(QStringLiteral("Auto/CheckBox%1").arg(box)); }
    static TextKey timeText(int edit) { return TextKey(QStringLiteral("Time1/Edit%1").arg(edit)); }
    static FlagKey timeFlag(int box)
    {
        return FlagKey(QStringLiteral("Time1/CheckBox%1").arg(box));
    }
};
