#include "service.h"

#include "clock.h"
#include "core_services.h"
#include "event_boundary.h"
#include "journal.h"
#include "settings_keys.h"
#include "systemd_notifier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <array>

namespace {

// The name of the credential that holds the MQTT password (LoadCredential=mqtt-password:...).
const QString passwordCredential = QStringLiteral("mqtt-password");
// In the state folder (StateDirectory=): the node the service's messages lie under.
const QString publishedNodeFile = QStringLiteral("published-node");

QString stateFile(const QString& name)
{
    const QString folder = qEnvironmentVariable("STATE_DIRECTORY").section(u':', 0, 0);
    return folder.isEmpty() ? QString() : QDir(folder).filePath(name);
}

} // namespace

Service::Service(const Parts& parts, ServiceConfig config, ServiceOptions options)
    : m_services(parts.services)
    , m_journal(parts.journal)
    , m_notifier(parts.notifier)
    , m_config(std::move(config))
    , m_options(std::move(options))
    , m_controller({parts.services, parts.device, parts.discovery, parts.lock, m_questions,
                    parts.link, parts.self, QStringLiteral("velumatd"),
                    [&journal = parts.journal](const QString& line) { journal.warning(line); },
                    [&journal = parts.journal](const QString& line) { journal.warning(line); },
                    [&journal = parts.journal](const QString& line) { journal.info(line); },
                    [&journal = parts.journal](const QString& line) { journal.warning(line); },
                    parts.monotonicMs})
{
    Controller& controller = m_controller;
    controller.setPublishedNode(publishedNode());
    connect(&controller, &Controller::publishedNodeChanged, this, &Service::rememberPublishedNode);
    // What the window program shows in its status bar or takes back by a write that gets
    // through: one line when the trouble is over.
    controller.port().watchRecovery([this](quint16 portNumber) {
        m_journal.recovered(
            tr("Port %1 ist wieder beschreibbar.").arg(OutputAddress::hexText(portNumber)));
    });
    connect(&engine().switchboard, &Switchboard::boardStateChanged, this,
            [this](const QString& board, const std::optional<QString>& fault) {
                if (!fault && !board.isEmpty())
                    m_journal.recovered(tr("%1 ist wieder in Ordnung.").arg(board));
            });
    connect(&engine().outputs, &Outputs::changed, this, &Service::showStatus);
    connect(&controller, &Controller::remoteStatusChanged, this, &Service::showStatus);
    connect(&engine().timeSwitch, &TimeSwitch::nextMomentsChanged, this, &Service::showStatus);
}

Service::~Service() = default;

void Service::start()
{
    m_controller.claimStartAddress(m_config.address);
    engine().restoreSettings(m_config.values);
    m_services.events.run([this] { m_controller.start(); });
    m_controller.applyRemote(remoteSettings());
    m_controller.switchOnModes(m_config.autoControl || m_options.autoControl,
                               m_config.timeControl || m_options.timeControl);
    showStatus();
}

void Service::reload(ServiceConfig config)
{
    if (config.address != m_config.address)
        m_journal.warning(tr("Die Adresse %1 gilt erst nach einem Neustart; bis dahin bleibt es "
                             "bei %2.")
                              .arg(config.address.dialogText(), m_config.address.dialogText()));
    config.address = m_config.address;
    m_config = std::move(config);
    m_journal.forgetErrors();
    TimeSwitch& timeSwitch = engine().timeSwitch;
    std::array<TimeRow, outputCount> before;
    for (int n = 1; n <= outputCount; ++n)
        before[std::size_t(n - 1)] = timeSwitch.row(n);
    engine().restoreSettings(m_config.values);
    QList<int> changed;
    for (int n = 1; n <= outputCount; ++n)
        if (timeSwitch.row(n) != before[std::size_t(n - 1)])
            changed << n;
    const bool timeControl = m_config.timeControl || m_options.timeControl;
    m_services.events.run([this, timeControl] {
        // Taken at once, as a confirmed interval is.
        engine().switchboard.confirmRefreshInterval();
        engine().switchboard.takeModes(m_config.autoControl || m_options.autoControl, timeControl);
    });
    // The rows the reload changed are taken up as at a start; the others go on as they were.
    if (timeControl && timeSwitch.catchesUp() && !changed.isEmpty())
        m_services.events.run([&timeSwitch, &changed] { timeSwitch.catchUp(changed); });
    m_controller.applyRemote(remoteSettings());
    showStatus();
}

void Service::stop()
{
    m_controller.end(m_config.onStop);
}

QString Service::stoppedText() const
{
    return m_config.onStop == ExitChoice::ClearOutputs ? tr("beendet, die Anschlüsse gelöscht")
                                                       : tr("beendet, die Anschlüsse beibehalten");
}

QString Service::nextMomentsText() const
{
    QStringList rows;
    for (const TimeSwitch::Next& next : m_controller.engine().timeSwitch.nextMoments()) {
        const auto iso = [](const std::optional<QDateTime>& moment) {
            return moment ? moment->toString(Qt::ISODate) : QStringLiteral("–");
        };
        QString row = tr("Anschluss %1 Start %2, Ende %3")
                          .arg(next.output)
                          .arg(iso(next.start), iso(next.end));
        if (!next.remark.isEmpty())
            row += QStringLiteral(" (%1)").arg(next.remark);
        rows << row;
    }
    if (rows.isEmpty())
        return {};
    //: Before the next moments of the time switch's rows, in a line of the journal.
    return tr("; als Nächstes: %1").arg(rows.join(QStringLiteral("; ")));
}

RemoteSettings Service::remoteSettings() const
{
    RemoteSettings settings = m_config.remote;
    // A password systemd hands over as a credential, where the file names no password file:
    // it never stands in the unit or the configuration.
    const QString credentials = qEnvironmentVariable("CREDENTIALS_DIRECTORY");
    if (settings.passwordFile.isEmpty() && !credentials.isEmpty()) {
        const QString credential = QDir(credentials).filePath(passwordCredential);
        if (QFileInfo::exists(credential))
            settings.passwordFile = credential;
    }
    return settings;
}

QString Service::publishedNode() const
{
    QFile file(stateFile(publishedNodeFile));
    if (!file.fileName().isEmpty() && file.open(QIODevice::ReadOnly))
        return QString::fromUtf8(file.readAll()).trimmed();
    return m_config.values.text(SettingsKeys::remotePublishedNode()).value_or(QString());
}

void Service::rememberPublishedNode()
{
    const QString name = stateFile(publishedNodeFile);
    if (name.isEmpty())
        return;
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(m_controller.publishedNode().toUtf8()) < 0 ||
        !file.commit())
        m_journal.warning(tr("%1 lässt sich nicht schreiben: %2").arg(name, file.errorString()));
}

QString Service::outputsText() const
{
    QStringList on;
    for (int n = 1; n <= outputCount; ++n)
        if (m_controller.engine().outputs.isOn(n))
            on << QString::number(n);
    if (on.isEmpty())
        return tr("alle Ausgänge aus");
    //: %1 lists the numbers of the outputs that are on: "1, 3, 8".
    return tr("an: %1").arg(on.join(QStringLiteral(", ")));
}

void Service::showStatus()
{
    QString status = tr("Port %1, %2").arg(m_controller.address().dialogText(), outputsText());
    if (m_controller.isRemoteInUse())
        status += tr(", MQTT %1").arg(m_controller.remoteStatusText());
    // The next moment of all the rows: the one the time switch will switch first.
    std::optional<std::pair<QDateTime, int>> soonest;
    for (const TimeSwitch::Next& next : engine().timeSwitch.nextMoments())
        for (const std::optional<QDateTime>& moment : {next.start, next.end})
            if (moment && (!soonest || *moment < soonest->first))
                soonest = {*moment, next.output};
    if (soonest && engine().switchboard.timeControl())
        //: %1: a date and time, %2: the number of the output.
        status += tr(", als Nächstes %1 Anschluss %2")
                      .arg(soonest->first.toString(Qt::ISODate))
                      .arg(soonest->second);
    m_notifier.status(status);
}
