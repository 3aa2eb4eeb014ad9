#include "controller.h"

#include "address_lock.h"
#include "board_maker.h"
#include "core_services.h"
#include "event_boundary.h"
#include "password_file.h"
#include "port_discovery.h"
#include "port_held.h"
#include "remote_control.h"
#include "shown_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

Controller::Controller(const Parts& parts)
    : m_services(parts.services)
    , m_discovery(parts.discovery)
    , m_lock(parts.lock)
    , m_programName(parts.programName)
    , m_port(
          parts.device,
          [tell = parts.portNews, &discovery = parts.discovery](quint16 portNumber,
                                                                const PortProblem& problem) {
              tell(discovery.problemLine(portNumber, problem));
          },
          boardMaker(parts.services.timers, parts.services.events, parts.lock, parts.monotonicMs,
                     parts.boardNews))
    , m_engine(parts.services, m_port, parts.questions)
{
    m_remote = std::make_unique<RemoteControl>(
        parts.link, m_remoteTarget, parts.services.timers, parts.services.events,
        QStringLiteral(VELUMAT_VERSION), parts.self, parts.remoteNews);
    m_remoteTarget.report(*m_remote);
    connect(m_remote.get(), &RemoteControl::statusChanged, this, &Controller::remoteStatusChanged);
    connect(m_remote.get(), &RemoteControl::publishedNodeChanged, this,
            &Controller::publishedNodeChanged);
    if (parts.timeNews)
        connect(&m_engine.timeSwitch, &TimeSwitch::notice, this, parts.timeNews);
    // Home Assistant's device names the port or board it drives.
    connect(this, &Controller::addressChanged, m_remote.get(), &RemoteControl::deviceChanged);
}

Controller::~Controller() = default;

void Controller::claimStartAddress(const OutputAddress& address)
{
    // Before the start-up clear: it would switch off what the other program drives.
    m_lock.takeAtStart(address, m_programName);
    m_startAddress = address;
}

void Controller::start()
{
    m_engine.switchboard.start(m_startAddress);
    emit addressChanged();
}

void Controller::changeAddress(const OutputAddress& address)
{
    if (const QString refusal = address.refusal(); !refusal.isEmpty())
        //: %1: why the new address was refused; %2: the address that stays in use.
        throw PlatformError(QCoreApplication::translate("Controller", "%1. Es bleibt bei Port %2")
                                .arg(refusal, shownText(m_port.address().dialogText())));
    if (m_lock.take(address) == PortLock::Outcome::Held)
        //: %1: why the new address was refused; %2: the address that stays in use.
        throw PortHeld(QCoreApplication::translate("Controller", "%1. Es bleibt bei Port %2")
                           .arg(m_lock.refusal(address), shownText(m_port.address().dialogText())));
    m_port.setAddress(address);
    emit addressChanged();
}

PortSurvey Controller::surveyPorts() const
{
    PortSurvey survey = m_discovery.survey();
    m_lock.markHeld(survey);
    return survey;
}

QString Controller::addressVerdict(const OutputAddress& address, const PortSurvey& survey) const
{
    // Whatever the files say: a change to it would be refused.
    const QString heldBy = m_lock.heldByOther(address);
    if (!heldBy.isEmpty())
        //: %2 names who holds the address, e.g. another running Velumat.
        return QCoreApplication::translate("Controller", "Adresse %1 ist %2.")
            .arg(shownText(address.dialogText()), heldBy);
    QString line = survey.verdictFor(address);
    // What the last write to this address met, which the files cannot tell: a port held by
    // another driver, a device gone, a detour.
    if (const std::optional<PortProblem> problem = m_port.problemWith(address))
        line += u' ' + m_discovery.problemSentence(*problem);
    return line;
}

void Controller::switchOnModes(bool automaticControl, bool timeControl)
{
    Switchboard& switchboard = m_engine.switchboard;
    if (automaticControl)
        m_services.events.run([&switchboard] { switchboard.setAutomaticControl(true); });
    if (timeControl) {
        m_services.events.run([&switchboard] { switchboard.setTimeControl(true); });
        // What a power cut interrupted is taken up: a row within its period switches now.
        TimeSwitch& timeSwitch = m_engine.timeSwitch;
        if (timeSwitch.catchesUp())
            m_services.events.run([&timeSwitch] { timeSwitch.catchUp(); });
    }
}

void Controller::applyRemote(const RemoteSettings& settings)
{
    m_remoteSettings = settings;
    m_remote->apply(settings);
}

QString Controller::publishedNode() const
{
    return m_remote->publishedNode();
}

void Controller::setPublishedNode(const QString& node)
{
    m_remote->setPublishedNode(node);
}

QString Controller::remoteStatusLine() const
{
    return m_remote->statusLine();
}

QString Controller::remoteStatusText() const
{
    return m_remote->statusText();
}

bool Controller::isRemoteInUse() const
{
    return m_remote->isInUse();
}

QString Controller::createPasswordFile(const QString& fileName, const QString& password)
{
    // The folder proposed for it (beside the settings file) may not be there yet.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    return PasswordFile::create(fileName, password);
}

QString Controller::proposedPasswordFile()
{
    return PasswordFile::proposedName();
}

void Controller::end(ExitChoice choice)
{
    m_services.events.run([this, choice] { m_engine.switchboard.finish(choice); });
    // After the clear, whose OFF states have gone out already: the last states, then
    // "offline", then the disconnect, which the link finishes writing as the program ends.
    m_remote->stop();
    // No tick may run, and so nothing may be written, after this.
    m_engine.switchboard.end();
}
