/*
 * Carries remote control's settings between the key store and a RemoteSettings value. Reading lays
 * stored values over the caller's defaults, and writing sets the same nine keys from the value, so
 * a key added to one function needs its counterpart in the other.
 */
#include "remote_settings_file.h"

#include "settings.h"
#include "settings_keys.h"

namespace {

constexpr int highestPort = 65535;

} // namespace

RemoteSettings readRemoteSettings(const Settings& remembered, RemoteSettings defaults)
{
    RemoteSettings read = std::move(defaults);
    const auto text = [&](const TextKey& key, QString& value) {
        // The field still holds its default here and serves as its own fallback.
        value = remembered.text(key).value_or(value);
    };
    const auto flag = [&](const FlagKey& key, bool& value) {
        value = remembered.flag(key).value_or(value);
    };
    flag(SettingsKeys::remoteEnabled(), read.enabled);
    text(SettingsKeys::remoteHost(), read.host);
    // Trimming comes after the fallback, so blanks around a default host go as well.
    read.host = read.host.trimmed();
    if (const std::optional<QString> port = remembered.text(SettingsKeys::remotePort())) {
        bool isNumber = false;
        const int number = port->trimmed().toInt(&isNumber);
        // A missing key keeps the default port, but a stored text that is no usable number gives
        // 0: " 8883 " reads as 8883, "70000" and "abc" as 0.
        read.port = isNumber && number >= 1 && number <= highestPort ? number : 0;
    }
    flag(SettingsKeys::remoteTls(), read.tls);
    text(SettingsKeys::remoteUser(), read.user);
    text(SettingsKeys::remotePasswordFile(), read.passwordFile);
    text(SettingsKeys::remoteCaFile(), read.caFile);
    text(SettingsKeys::remoteNode(), read.node);
    read.node = read.node.trimmed();
    flag(SettingsKeys::remoteDiscovery(), read.discovery);
    return read;
}

void writeRemoteSettings(Settings& settings, const RemoteSettings& remote)
{
    settings.setFlag(SettingsKeys::remoteEnabled(), remote.enabled);
    settings.setText(SettingsKeys::remoteHost(), remote.host);
    // Port 0 goes out as empty text, which toInt() refuses, so reading it gives 0 again.
    settings.setText(SettingsKeys::remotePort(),
                     remote.port == 0 ? QString() : QString::number(remote.port));
    settings.setFlag(SettingsKeys::remoteTls(), remote.tls);
    settings.setText(SettingsKeys::remoteUser(), remote.user);
    settings.setText(SettingsKeys::remotePasswordFile(), remote.passwordFile);
    settings.setText(SettingsKeys::remoteCaFile(), remote.caFile);
    settings.setText(SettingsKeys::remoteNode(), remote.node);
    settings.setFlag(SettingsKeys::remoteDiscovery(), remote.discovery);
}
