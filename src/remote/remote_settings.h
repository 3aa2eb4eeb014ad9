#pragma once

#include <QString>
#include <optional>

class Settings;

// What the user set for remote control over MQTT, in the window "Fernsteuerung" or on the
// command line. It names the password file and never holds the password itself.
struct RemoteSettings {
    static constexpr int plainPort = 1883;
    static constexpr int tlsPort = 8883;
    static constexpr int highestPort = 65535;

    bool enabled = false;
    QString host;
    // 0 stands for the standard port of the transport: plainPort, or tlsPort with TLS.
    int port = 0;
    bool tls = false;
    QString user;
    QString passwordFile;
    // Empty with TLS: the system's trusted authorities.
    QString caFile;
    QString node;
    // Home Assistant discovery.
    bool discovery = true;

    // The settings of a machine where nothing was set yet: the node is named after the host.
    static RemoteSettings defaultsFor(const QString& machineHostName);
    // The host name in lower case, every character outside a-z, 0-9, "_" and "-" replaced by
    // "_"; "velumat" for an empty host name.
    static QString nodeNameFor(const QString& machineHostName);
    // Empty for a usable node name, else why it is not: a node name is one level of every
    // topic and part of Home Assistant's object ids, so it takes letters, digits, "_" and "-".
    static QString nodeNameError(const QString& node);
    // Empty for a broker's host name or address as the name service takes it, else why it is
    // not one: letters without umlauts, digits, ".", "-", "_", and ":" and "%" of IPv6.
    static QString hostNameError(const QString& host);
    // Empty for a user name MQTT can carry, else why not: it takes no control characters.
    static QString userNameError(const QString& user);

    // The broker's port as typed: empty (blanks around it ignored) for the standard port, 0,
    // or a whole number from 1 to highestPort; nothing for anything else.
    static std::optional<int> portFromText(const QString& text);
    // Why a typed port is none, for a text portFromText() refuses.
    static QString portTextError(const QString& text);
    // The port as it is typed and stored: empty for the standard port.
    QString portText() const { return port == 0 ? QString() : QString::number(port); }
    // Whether a text typed as the broker is a whole broker address (mqtt://…), to be taken
    // apart by takeUrl().
    static bool isUrl(const QString& text) { return text.contains(QStringLiteral("://")); }
    // The host and the node as they are used: without blanks around them.
    RemoteSettings tidied() const;

    int effectivePort() const { return port != 0 ? port : (tls ? tlsPort : plainPort); }

    // Takes host, port, user and TLS from a broker address mqtt://[USER@]HOST[:PORT] or
    // mqtts://[USER@]HOST[:PORT] and turns remote control on. Returns why the address is not
    // one, leaving the settings as they were; an address with a password is refused without
    // repeating it.
    QString takeUrl(const QString& url);

    // Empty when the settings can be used, else why not. Only the settings themselves are
    // checked, not the files they name.
    QString problem() const;

    // The settings as remembered, each missing or unreadable value from defaults: a port
    // that is no number gives the standard port.
    static RemoteSettings read(const Settings& remembered, RemoteSettings defaults);
    void write(Settings& settings) const;

    bool operator==(const RemoteSettings&) const = default;
};
