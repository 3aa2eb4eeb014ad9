#pragma once

#include "settings_key.h"

#include <QList>
#include <utility>

// The keys of the settings file that are not fields of an output's rows (those come from the
// rows' field tables), named here and nowhere else. The file speaks to people: sections and keys
// in English, one section per subject. Each key that earlier versions wrote under the name of a
// window's control keeps that name as its legacy name, so that an old file still reads.
class SettingsKeys {
public:
    SettingsKeys() = delete;

    // [Port]: the address in use and the refresh interval as typed.
    static TextKey portAddress() { return key("Port/Address", "Port1/PortAddress"); }
    static TextKey refreshInterval() { return key("Port/RefreshInterval", "Aktualisierung/Edit1"); }

    // [Modes]: what the service switches on at its start, what becomes of the outputs when it
    // stops ("keep" or "clear").
    static FlagKey timeControl() { return flag("Modes/TimeControl", "velumatd/TimeControl"); }
    static FlagKey automaticControl()
    {
        return flag("Modes/AutomaticControl", "velumatd/AutoControl");
    }
    static TextKey onStop() { return key("Modes/OnStop", "velumatd/OnStop"); }
    // Whether a start with the time control on, and a clock set back far, catch up: each row
    // whose period holds the moment puts its output in the state the row gives it.
    static FlagKey catchUp() { return FlagKey(QStringLiteral("Modes/CatchUp")); }

    // [Location]: where the sun's moments are taken, in decimal degrees, north and east
    // positive.
    static TextKey latitude() { return TextKey(QStringLiteral("Location/Latitude")); }
    static TextKey longitude() { return TextKey(QStringLiteral("Location/Longitude")); }

    // [OutputN]: the section of output n's name and of the fields of its rows.
    static QString outputSection(int output) { return QStringLiteral("Output%1").arg(output); }
    static TextKey outputName(int output)
    {
        return TextKey(outputSection(output) + QStringLiteral("/Name"));
    }

    // [Remote]: remote control over MQTT as O.K. last confirmed it. The password file is named
    // here; the password itself is never written.
    static FlagKey remoteEnabled() { return flag("Remote/Enabled", "Fernsteuerung/CheckBox1"); }
    static TextKey remoteHost() { return key("Remote/Host", "Fernsteuerung/Edit1"); }
    // Empty for the standard port of the transport.
    static TextKey remotePort() { return key("Remote/Port", "Fernsteuerung/Edit2"); }
    static FlagKey remoteTls() { return flag("Remote/TLS", "Fernsteuerung/CheckBox2"); }
    static TextKey remoteUser() { return key("Remote/User", "Fernsteuerung/Edit3"); }
    static TextKey remotePasswordFile()
    {
        return key("Remote/PasswordFile", "Fernsteuerung/Edit4");
    }
    static TextKey remoteCaFile() { return key("Remote/CaFile", "Fernsteuerung/Edit5"); }
    static TextKey remoteNode() { return key("Remote/Node", "Fernsteuerung/Edit6"); }
    static FlagKey remoteDiscovery() { return flag("Remote/Discovery", "Fernsteuerung/CheckBox3"); }

    // [Sound]: the sound switch.
    static FlagKey soundEnabled() { return flag("Sound/Enabled", "Sound/CheckBox1"); }

    // [State]: what the window program keeps from one run to the next that is no setting: the
    // text of the port dialog's edit (which may hold a text typed after the last O.K.), the file
    // names its schedule dialogs offer, and the node under which its retained messages may still
    // lie on the broker (once it owns another node, that one is emptied).
    static TextKey portDialogText() { return key("State/PortDialog", "Port1/Edit1"); }
    static TextKey openedSchedule() { return key("State/OpenedSchedule", "Time1/OpenDialog1"); }
    static TextKey savedSchedule() { return key("State/SavedSchedule", "Time1/SaveDialog1"); }
    static TextKey remotePublishedNode()
    {
        return key("State/PublishedNode", "Fernsteuerung/PublishedNode");
    }

    // The names of every key above, for a reader that checks a file's keys: each new name with
    // its legacy name.
    static QList<std::pair<QString, QString>> fixedNames()
    {
        QList<std::pair<QString, QString>> names;
        for (const TextKey& key :
             {portAddress(), refreshInterval(), onStop(), latitude(), longitude(), remoteHost(),
              remotePort(), remoteUser(), remotePasswordFile(), remoteCaFile(), remoteNode(),
              portDialogText(), openedSchedule(), savedSchedule(), remotePublishedNode()})
            names.append({key.name(), key.legacyName()});
        for (const FlagKey& key : {timeControl(), automaticControl(), catchUp(), remoteEnabled(),
                                   remoteTls(), remoteDiscovery(), soundEnabled()})
            names.append({key.name(), key.legacyName()});
        return names;
    }

private:
    static TextKey key(const char* name, const char* legacyName)
    {
        return TextKey(QLatin1String(name), QLatin1String(legacyName));
    }
    static FlagKey flag(const char* name, const char* legacyName)
    {
        return FlagKey(QLatin1String(name), QLatin1String(legacyName));
    }
};
