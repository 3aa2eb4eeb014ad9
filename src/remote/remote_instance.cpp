#include "remote_instance.h"

#include "shown_text.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <algorithm>

namespace {

const QString hostKey = QStringLiteral("host");
const QString pidKey = QStringLiteral("pid");
const QString tokenKey = QStringLiteral("token");

} // namespace

RemoteInstance RemoteInstance::ofThisProcess(const QString& hostName)
{
    // 64 bits: two programs that draw the same token are not to be expected in a house.
    const quint64 token = QRandomGenerator::system()->generate64();
    return {hostName, QCoreApplication::applicationPid(),
            QStringLiteral("%1").arg(token, 16, 16, QChar(u'0'))};
}

QByteArray RemoteInstance::claim() const
{
    const QJsonObject object{{hostKey, host}, {pidKey, pid}, {tokenKey, token}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QString RemoteInstance::holderText(const QByteArray& claim)
{
    const QJsonObject object = QJsonDocument::fromJson(claim).object();
    const QString host = object.value(hostKey).toString();
    const qint64 pid = object.value(pidKey).toInteger();
    if (host.isEmpty() || pid <= 0 || tokenOf(claim).isEmpty())
        return QCoreApplication::translate("RemoteInstance", "einem unbekannten Programm");
    return QCoreApplication::translate("RemoteInstance", "Velumat auf »%1« (Prozess %2)")
        .arg(shownText(host))
        .arg(pid);
}

QString RemoteInstance::tokenOf(const QByteArray& claim)
{
    const QString token = QJsonDocument::fromJson(claim).object().value(tokenKey).toString();
    // A token goes into a topic level: one that could not is no token of this program's.
    const bool usable = std::all_of(token.cbegin(), token.cend(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    });
    return usable ? token : QString();
}
