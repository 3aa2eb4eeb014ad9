#include "remote_instance.h"

#include "shown_text.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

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
    if (host.isEmpty() || pid <= 0 || object.value(tokenKey).toString().isEmpty())
        return QStringLiteral("einem unbekannten Programm");
    return QStringLiteral("Velumat auf »%1« (Prozess %2)").arg(shownText(host)).arg(pid);
}
