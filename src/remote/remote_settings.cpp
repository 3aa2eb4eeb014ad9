/*
 * Checks the values a broker connection needs and moves them between the remembered settings, a
 * typed address and the struct. read() lays remembered values over given defaults, and takeUrl()
 * replaces the part that an address names. The error methods return a text to show, empty when
 * nothing is wrong, so problem() can pass on the first one it meets. Port 0 stands for no port
 * given. read() does not reject values; that is left to problem().
 */
#include "remote_settings.h"

#include "settings.h"
#include "settings_keys.h"
#include "shown_text.h"

#include <QCoreApplication>
#include <QUrl>
#include <algorithm>

namespace {

const QString fallbackNode = QStringLiteral("velumat");

// Narrower than nodeNameError(), which also takes capitals: nodeNameFor() has lowered them before
// it asks. Without /, + and # the name stays a single topic level with no wildcard.
bool isNodeCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
}

bool isAsciiLetterOrDigit(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// Every character of the text passes: a check of the whole text, with no way for a line end
// or a NUL at its end to slip past.
template <class Allowed> bool consistsOf(const QString& text, Allowed allowed)
{
    // Empty text passes, so callers that need a value test for that themselves; an empty user name
    // is allowed.
    return std::all_of(text.cbegin(), text.cend(), allowed);
}

// What MQTT refuses in any of its strings (user names, client ids, topics).
bool isMqttControlCharacter(QChar c)
{
    return c.unicode() <= 0x1f || (c.unicode() >= 0x7f && c.unicode() <= 0x9f);
}

// Whether the address carries a password ("USER:PASSWORD@HOST"), looked for in the raw text
// so that the password is never echoed, however malformed the rest is.
bool hasPassword(const QString& url)
{
    // In me:pw@box:1883 the part before the last @ is me:pw, and its colon shows a password. In
    // me@box:1883 that part is me, so the colon before the port does not count.
    const qsizetype start = url.indexOf(QStringLiteral("://"));
    const QString rest = start < 0 ? url : url.mid(start + 3);
    const QString authority = rest.left(rest.indexOf(u'/'));
    const qsizetype at = authority.lastIndexOf(u'@');
    return at >= 0 && authority.left(at).contains(u':');
}

QString notAnAddress(const QString& url)
{
    return QCoreApplication::translate("RemoteSettings",
                                       "»%1« ist keine MQTT-Adresse; erwartet wird "
                                       "mqtt://[BENUTZER@]RECHNER[:PORT] oder "
                                       "mqtts://[BENUTZER@]RECHNER[:PORT].")
        .arg(shownText(url));
}

} // namespace

RemoteSettings RemoteSettings::defaultsFor(const QString& machineHostName)
{
    RemoteSettings settings;
    settings.node = nodeNameFor(machineHostName);
    return settings;
}

// Büro-PC.lan becomes b_ro-pc_lan. Different machine names can therefore end up as the same node.
// The result passes nodeNameError(), since the fallback covers the empty name.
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
    if (node.isEmpty())
        return QCoreApplication::translate("RemoteSettings", "Der Knotenname ist leer.");
    if (!consistsOf(node,
                    [](QChar c) { return isAsciiLetterOrDigit(c) || c == u'_' || c == u'-'; }))
        return QCoreApplication::translate(
                   "RemoteSettings", "Der Knotenname »%1« ist ungültig: erlaubt sind Buchstaben "
                                     "ohne Umlaute, Ziffern, »_« und »-«.")
            .arg(shownText(node));
    return {};
}

QString RemoteSettings::hostNameError(const QString& host)
{
    if (host.isEmpty())
        return QCoreApplication::translate("RemoteSettings", "Es ist kein Broker angegeben.");
    // Names, IPv4 and IPv6 addresses (with a zone after "%"); a name with other letters reaches
    // the name service only in its ASCII form (xn--…).
    if (!consistsOf(host, [](QChar c) {
            return isAsciiLetterOrDigit(c) || c == u'.' || c == u'-' || c == u'_' || c == u':' ||
                   c == u'%';
        }))
        return QCoreApplication::translate(
                   "RemoteSettings",
                   "»%1« ist kein Rechnername: erlaubt sind Buchstaben ohne Umlaute, "
                   "Ziffern, ».«, »-«, »_« und in IPv6-Adressen »:«.")
            .arg(shownText(host));
    return {};
}

QString RemoteSettings::userNameError(const QString& user)
{
    if (!consistsOf(user, [](QChar c) { return !isMqttControlCharacter(c); }))
        return QCoreApplication::translate("RemoteSettings",
                                           "Der Benutzername »%1« enthält ein Steuerzeichen.")
            .arg(shownText(user));
    return {};
}

// Blank text gives 0 and a number from 1 to highestPort gives itself; 1883x, -1 or a number too
// large for int gives nullopt. A written 0 is refused too, so that only a blank field means no
// port.
std::optional<int> RemoteSettings::portFromText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    bool isNumber = false;
    const int number = trimmed.toInt(&isNumber);
    if (!isNumber || number < 1 || number > highestPort)
        return std::nullopt;
    return number;
}

QString RemoteSettings::portTextError(const QString& text)
{
    return QCoreApplication::translate("RemoteSettings",
                                       "Der Port »%1« ist keine Zahl von 1 bis %2.")
        .arg(text)
        .arg(highestPort);
}

// User and file names keep their spaces, which may belong to them.
RemoteSettings RemoteSettings::tidied() const
{
    RemoteSettings settings = *this;
    settings.host = host.trimmed();
    settings.node = node.trimmed();
    return settings;
}

// Members are written only after the checks have passed, so a refused address leaves the settings
// as they were. Node, files and discovery are not touched, but an address without a user empties
// the user.
QString RemoteSettings::takeUrl(const QString& url)
{
    // Has to come first, because notAnAddress() puts the whole address into its message.
    if (hasPassword(url))
        return QCoreApplication::translate(
            "RemoteSettings", "Die MQTT-Adresse enthält ein Passwort. Das Passwort gehört "
                              "nicht in die Adresse, sondern in eine Passwortdatei "
                              "(--mqtt-password-file).");
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme();
    if (!parsed.isValid() || (scheme != u"mqtt" && scheme != u"mqtts") || parsed.host().isEmpty() ||
        !(parsed.path().isEmpty() || parsed.path() == u"/") || parsed.hasQuery() ||
        parsed.hasFragment() || parsed.port() == 0)
        return notAnAddress(url);
    // A name beyond ASCII stays in the form the name service knows (xn--…).
    const QString parsedHost = parsed.host(QUrl::EncodeUnicode);
    if (!hostNameError(parsedHost).isEmpty())
        return notAnAddress(url);
    // userName() decodes percent signs, so %0A in the address arrives here as a line feed, which
    // the strict parsing lets through.
    if (const QString problem = userNameError(parsed.userName()); !problem.isEmpty())
        return problem;
    enabled = true;
    tls = scheme == u"mqtts";
    host = parsedHost;
    // QUrl reports a missing port as -1, which becomes 0 here; a written 0 was refused above.
    port = qMax(parsed.port(), 0);
    user = parsed.userName();
    return {};
}

// Does not look at enabled, so callers ask that first: an empty host counts as a problem even when
// remote control is off. The files are not opened here.
QString RemoteSettings::problem() const
{
    if (const QString problem = hostNameError(host); !problem.isEmpty())
        return problem;
    if (port < 0 || port > highestPort)
        return QCoreApplication::translate("RemoteSettings",
                                           "Der Port %1 liegt nicht zwischen 1 und %2.")
            .arg(port)
            .arg(highestPort);
    if (const QString problem = userNameError(user); !problem.isEmpty())
        return problem;
    // Without this a password file alone would be passed over in silence, since
    // RemoteControl::apply() reads it only when a user is set.
    if (user.isEmpty() && !passwordFile.isEmpty())
        return QCoreApplication::translate("RemoteSettings",
                                           "Zur Passwortdatei fehlt der Benutzername.");
    return nodeNameError(node);
}

RemoteSettings RemoteSettings::read(const Settings& remembered, RemoteSettings defaults)
{
    RemoteSettings read = std::move(defaults);
    const auto text = [&](const TextKey& key, QString& value) {
        value = remembered.text(key).value_or(value);
    };
    const auto flag = [&](const FlagKey& key, bool& value) {
        value = remembered.flag(key).value_or(value);
    };
    flag(SettingsKeys::remoteEnabled(), read.enabled);
    text(SettingsKeys::remoteHost(), read.host);
    read.host = read.host.trimmed();
    // A remembered port that is not valid becomes 0 and not the default; the default stays only
    // when nothing is remembered.
    if (const std::optional<QString> port = remembered.text(SettingsKeys::remotePort()))
        read.port = portFromText(*port).value_or(0);
    flag(SettingsKeys::remoteTls(), read.tls);
    text(SettingsKeys::remoteUser(), read.user);
    text(SettingsKeys::remotePasswordFile(), read.passwordFile);
    text(SettingsKeys::remoteCaFile(), read.caFile);
    text(SettingsKeys::remoteNode(), read.node);
    read.node = read.node.trimmed();
    flag(SettingsKeys::remoteDiscovery(), read.discovery);
    return read;
}

// The port is stored as text, which read() takes back through portFromText(). Of the password only
// the path of its file is kept.
void RemoteSettings::write(Settings& settings) const
{
    settings.setFlag(SettingsKeys::remoteEnabled(), enabled);
    settings.setText(SettingsKeys::remoteHost(), host);
    settings.setText(SettingsKeys::remotePort(), portText());
    settings.setFlag(SettingsKeys::remoteTls(), tls);
    settings.setText(SettingsKeys::remoteUser(), user);
    settings.setText(SettingsKeys::remotePasswordFile(), passwordFile);
    settings.setText(SettingsKeys::remoteCaFile(), caFile);
    settings.setText(SettingsKeys::remoteNode(), node);
    settings.setFlag(SettingsKeys::remoteDiscovery(), discovery);
}
