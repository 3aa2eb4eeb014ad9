#include "remote_settings.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

constexpr int highestPort = 65535;
const QString fallbackNode = QStringLiteral("velumat");

bool isNodeCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
}

// Whether the address carries a password ("USER:PASSWORD@HOST"), looked for in the raw text
// so that the password is never echoed, however malformed the rest is.
bool hasPassword(const QString& url)
{
    const qsizetype start = url.indexOf(QStringLiteral("://"));
    const QString rest = start < 0 ? url : url.mid(start + 3);
    const QString authority = rest.left(rest.indexOf(u'/'));
    const qsizetype at = authority.lastIndexOf(u'@');
    return at >= 0 && authority.left(at).contains(u':');
}

QString notAnAddress(const QString& url)
{
    return QStringLiteral("»%1« ist keine MQTT-Adresse; erwartet wird "
                          "mqtt://[BENUTZER@]RECHNER[:PORT] oder "
                          "mqtts://[BENUTZER@]RECHNER[:PORT].")
        .arg(url);
}

} // namespace

RemoteSettings RemoteSettings::defaultsFor(const QString& machineHostName)
{
    RemoteSettings settings;
    settings.node = nodeNameFor(machineHostName);
    return settings;
}

QString RemoteSettings::nodeNameFor(const QString& machineHostName)
{
    QString node = machineHostName.toLower();
    for (QChar& c : node)
        if (!isNodeCharacter(c))
            c = u'_';
    return node.isEmpty() ? fallbackNode : node;
}

QString RemoteSettings::nodeNameError(const QString& node)
{
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_-]+$"));
    if (node.isEmpty())
        return QStringLiteral("Der Knotenname ist leer.");
    if (!valid.match(node).hasMatch())
        return QStringLiteral("Der Knotenname »%1« ist ungültig: erlaubt sind Buchstaben "
                              "ohne Umlaute, Ziffern, »_« und »-«.")
            .arg(node);
    return {};
}

QString RemoteSettings::takeUrl(const QString& url)
{
    if (hasPassword(url))
        return QStringLiteral("Die MQTT-Adresse enthält ein Passwort. Das Passwort gehört "
                              "nicht in die Adresse, sondern in eine Passwortdatei "
                              "(--mqtt-password-file).");
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme();
    if (!parsed.isValid() || (scheme != u"mqtt" && scheme != u"mqtts") || parsed.host().isEmpty() ||
        !(parsed.path().isEmpty() || parsed.path() == u"/") || parsed.hasQuery() ||
        parsed.hasFragment() || parsed.port() == 0)
        return notAnAddress(url);
    enabled = true;
    tls = scheme == u"mqtts";
    host = parsed.host();
    port = qMax(parsed.port(), 0);
    user = parsed.userName();
    return {};
}

QString RemoteSettings::problem() const
{
    if (host.isEmpty())
        return QStringLiteral("Es ist kein Broker angegeben.");
    if (port < 0 || port > highestPort)
        return QStringLiteral("Der Port %1 liegt nicht zwischen 1 und %2.")
            .arg(port)
            .arg(highestPort);
    if (user.isEmpty() && !passwordFile.isEmpty())
        return QStringLiteral("Zur Passwortdatei fehlt der Benutzername.");
    return nodeNameError(node);
}
