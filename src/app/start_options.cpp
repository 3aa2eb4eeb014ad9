#include "start_options.h"

RemoteSettings StartOptions::remoteSettings(RemoteSettings remembered) const
{
    RemoteSettings settings = std::move(remembered);
    if (mqttUrl) {
        const QString rememberedUser = settings.user;
        settings.takeUrl(*mqttUrl);
        if (settings.user != rememberedUser)
            settings.passwordFile.clear();
    }
    if (mqttNode)
        settings.node = *mqttNode;
    if (mqttPasswordFile)
        settings.passwordFile = *mqttPasswordFile;
    if (mqttCaFile)
        settings.caFile = *mqttCaFile;
    return settings;
}
