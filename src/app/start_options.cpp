/*
 * Merges the command line's remote-control options into the remembered settings and finds an
 * option that would have no effect. The check runs on the merged result, so an option is judged by
 * the settings this run would really use.
 */
#include "start_options.h"

#include <QCoreApplication>

RemoteSettings StartOptions::remoteSettings(RemoteSettings remembered) const
{
    RemoteSettings settings = std::move(remembered);
    if (mqttUrl) {
        const QString rememberedUser = settings.user;
        settings.takeUrl(*mqttUrl);
        // With user "pump" remembered and "garden" in the URL, pump's password file is dropped.
        // This must come before --mqtt-password-file is applied below, or a file given for this
        // run would be cleared too.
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

QString StartOptions::ignoredRemoteOption(const RemoteSettings& remembered) const
{
    const RemoteSettings inForce = remoteSettings(remembered);
    const QList<std::pair<bool, QString>> given{
        {mqttNode.has_value(), QStringLiteral("--mqtt-node")},
        {mqttPasswordFile.has_value(), QStringLiteral("--mqtt-password-file")},
        {mqttCaFile.has_value(), QStringLiteral("--mqtt-ca")}};
    for (const auto& [isGiven, option] : given)
        if (isGiven && !inForce.enabled)
            return QCoreApplication::translate("StartOptions",
                                               "%1 gilt nur zusammen mit --mqtt oder mit der im "
                                               "Fenster »Fernsteuerung« eingeschalteten "
                                               "Fernsteuerung, und beides fehlt.")
                .arg(option);
    // Where --mqtt-ca is given, remote control is on by here, as the loop has returned otherwise:
    // only TLS can still be missing.
    if (mqttCaFile && !inForce.tls)
        return QCoreApplication::translate("StartOptions",
                                           "--mqtt-ca gilt nur für eine Verbindung mit TLS "
                                           "(mqtts://), und die gemerkte Fernsteuerung verbindet "
                                           "ohne TLS.");
    return {};
}
