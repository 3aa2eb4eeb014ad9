#pragma once

#include "settings_key.h"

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

    // "Auto": Edit1 to Edit24 and the selection boxes CheckBox1 to CheckBox8, by the number
    // in the control's name.
    static TextKey automaticEdit(int number)
    {
        return TextKey(QStringLiteral("Auto/Edit%1").arg(number));
    }
    static FlagKey automaticSelection(int number)
    {
        return FlagKey(QStringLiteral("Auto/CheckBox%1").arg(number));
    }

    // "Time1": Edit1 to Edit32 and CheckBox1 to CheckBox16, by the number in the control's
    // name, and the file names its open and save dialogs offer.
    static TextKey timeSwitchEdit(int number)
    {
        return TextKey(QStringLiteral("Time1/Edit%1").arg(number));
    }
    static FlagKey timeSwitchCheckBox(int number)
    {
        return FlagKey(QStringLiteral("Time1/CheckBox%1").arg(number));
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
};
