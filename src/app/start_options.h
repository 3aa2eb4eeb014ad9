#pragma once

#include "output_address.h"
#include "remote_settings.h"

#include <QString>
#include <optional>

// How this run starts, as the command line asks.
struct StartOptions {
    // --port: a port address as if typed in "Port Einstellungen" and confirmed.
    std::optional<OutputAddress> port;
    // --defaults: start from the design defaults, not from what is remembered.
    bool defaults = false;
    // The schedule file to open at start, as "Öffnen" would; empty for none.
    QString scheduleFile;
    // --time-control and --auto-control: tick the mode switches once start-up is complete.
    bool timeControl = false;
    bool autoControl = false;
    // --list-ports: list the machine's parallel ports instead of starting.
    bool listPorts = false;
    // --language: "de" or "en", the language of the texts for this run; empty when not given.
    QString language;

    // --mqtt: the broker address, already checked; --mqtt-node, --mqtt-password-file (made
    // absolute) and --mqtt-ca (likewise). For this run only.
    std::optional<QString> mqttUrl;
    std::optional<QString> mqttNode;
    std::optional<QString> mqttPasswordFile;
    std::optional<QString> mqttCaFile;

    // The remote-control settings of this run: the remembered ones with what the command line
    // gives in their place. --mqtt switches remote control on and gives broker, port, TLS and
    // user; a password file remembered for another user (or for none) is then not used.
    RemoteSettings remoteSettings(RemoteSettings remembered) const;
    // Why --mqtt-node, --mqtt-password-file or --mqtt-ca would be ignored in this run (remote
    // control stays off, or the connection has no TLS for the CA file), or nothing. Of the
    // remembered settings only whether remote control is on and uses TLS counts.
    QString ignoredRemoteOption(const RemoteSettings& remembered) const;
};
