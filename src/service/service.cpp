#include "service.h"

#include "address_lock.h"
#include "board_maker.h"
#include "clock.h"
#include "core_services.h"
#include "event_boundary.h"
#include "journal.h"
#include "port_discovery.h"
#include "remote_control.h"
#include "settings_keys.h"
#include "systemd_notifier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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
    , m_discovery(parts.discovery)
    , m_lock(parts.lock)
    , m_journal(parts.journal)
    , m_notifier(parts.notifier)
    , m_config(std::move(config))
    , m_options(std::move(options))
    , m_port(
          parts.device,
          [this](quint16 portNumber, const PortProblem& problem) {
              m_journal.warning(m_discovery.problemLine(portNumber, problem));
          },
          boardMaker(parts.services.timers, parts.services.events, parts.lock, parts.monotonicMs,
                     [&journal = parts.journal](const QString& cause) { journal.warning(cause); }))
    , m_engine(parts.services, m_port, m_questions)
{
    m_remote = std::make_unique<RemoteControl>(
        parts.link, m_remoteTarget, parts.services.timers, parts.services.events,
        QStringLiteral(VELUMAT_VERSION), parts.self,
        [this](const QString& line) { m_journal.info(line); });
    m_remoteTarget.report(*m_remote);
    m_remote->setPublishedNode(publishedNode());
    connect(m_remote.get(), &RemoteControl::publishedNodeChanged, this,
            &Service::rememberPublishedNode);
    // What the window program shows in its status bar or takes back by a write that gets
    // through: one line when the trouble is over.
    m_port.watchRecovery([this](quint16 portNumber) {
        m_journal.recovered(
            tr("Port %1 ist wieder beschreibbar.").arg(OutputAddress::hexText(portNumber)));
    });
    connect(&m_engine.switchboard, &Switchboard::boardStateChanged, this,
            [this](const QString& board, const std::optional<QString>& fault) {
                if (!fault && !board.isEmpty())
                    m_journal.recovered(tr("%1 ist wieder in Ordnung.").arg(board));
            });
    connect(&m_engine.outputs, &Outputs::changed, this, &Service::showStatus);
    connect(m_remote.get(), &RemoteControl::statusChanged, this, &Service::showStatus);
}

Service::~Service() = default;

void Service::start()
{
    // Before the start-up clear: it would switch off what the other program drives.
    const OutputAddress& address = m_config.address;
    m_lock.takeAtStart(address, QStringLiteral("velumatd"));
    m_engine.restoreSettings(m_config.values);
    warnOfMomentsNeverShown();
    m_services.events.run([this] { m_engine.switchboard.start(m_config.address); });
    m_remote->apply(remoteSettings());
    startModes();
    showStatus();
}

void Service::warnOfMomentsNeverShown()
{
    for (const QString& line : m_config.momentsNeverShown(m_services.clock.locale()))
        m_journal.warning(line);
}

void Service::startModes()
{
    Switchboard& switchboard = m_engine.switchboard;
    const bool automatic = m_config.autoControl || m_options.autoControl;
    const bool time = m_config.timeControl || m_options.timeControl;
    if (automatic)
        m_services.events.run([&switchboard] { switchboard.setAutomaticControl(true); });
    if (time)
        m_services.events.run([&switchboard] { switchboard.setTimeControl(true); });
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
    m_engine.restoreSettings(m_config.values);
    warnOfMomentsNeverShown();
    m_services.events.run([this] {
        // Taken at once, as a confirmed interval is: it also restarts the writes that an
        // interval of 0 stopped.
        m_engine.switchboard.confirmRefreshInterval();
        m_engine.switchboard.takeModes(m_config.autoControl || m_options.autoControl,
                                       m_config.timeControl || m_options.timeControl);
    });
    m_remote->apply(remoteSettings());
    showStatus();
}

void Service::stop()
{
    m_services.events.run([this] { m_engine.switchboard.finish(m_config.onStop); });
    // After the clear, whose OFF states have gone out already: the last states, "offline",
    // then the disconnect.
    m_remote->stop();
    m_engine.switchboard.end();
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
    if (!file.open(QIODevice::WriteOnly) || file.write(m_remote->publishedNode().toUtf8()) < 0 ||
        !file.commit())
        m_journal.warning(tr("%1 lässt sich nicht schreiben: %2").arg(name, file.errorString()));
}

QString Service::outputsText() const
{
    QStringList on;
    for (int n = 1; n <= outputCount; ++n)
        if (m_engine.outputs.isOn(n))
            on << QString::number(n);
    if (on.isEmpty())
        return tr("alle Ausgänge aus");
    //: %1 lists the numbers of the outputs that are on: "1, 3, 8".
    return tr("an: %1").arg(on.join(QStringLiteral(", ")));
}

void Service::showStatus()
{
    QString status = tr("Port %1, %2").arg(m_port.address().dialogText(), outputsText());
    if (m_remote->isInUse())
        status += tr(", MQTT %1").arg(m_remote->statusText());
    m_notifier.status(status);
}
