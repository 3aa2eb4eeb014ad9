/*
 * Adapts the engine to the interface that remote control works with. Commands and queries are
 * passed straight on to the engine's parts, while changes travel the other way over the signal
 * connections made in report().
 */
#include "engine_target.h"

#include "engine.h"
#include "remote_control.h"

EngineTarget::EngineTarget(Engine& engine, std::function<QString()> addressText)
    : m_engine(engine)
    , m_addressText(std::move(addressText))
{
}

void EngineTarget::report(RemoteControl& remote)
{
    // Each call adds a further set of connections, so calling this twice for the same object would
    // deliver every change twice.
    QObject::connect(&m_engine.outputs, &Outputs::changed, &remote, &RemoteControl::outputChanged);
    QObject::connect(&m_engine.switchboard, &Switchboard::automaticControlChanged, &remote,
                     &RemoteControl::automaticChanged);
    QObject::connect(&m_engine.switchboard, &Switchboard::timeControlChanged, &remote,
                     &RemoteControl::timeControlChanged);
    QObject::connect(&m_engine.outputs, &Outputs::nameChanged, &remote,
                     &RemoteControl::deviceChanged);
    QObject::connect(&m_engine.timeSwitch, &TimeSwitch::nextMomentsChanged, &remote,
                     &RemoteControl::nextMomentsChanged);
}

bool EngineTarget::isOutputOn(int output) const
{
    return m_engine.outputs.isOn(output);
}

void EngineTarget::clickOutput(int output)
{
    // This toggles and takes no wanted state; a caller that wants on or off has to compare with
    // isOutputOn() first.
    m_engine.switchboard.toggle(output);
}

bool EngineTarget::automatic() const
{
    return m_engine.switchboard.automaticControl();
}

void EngineTarget::setAutomatic(bool on)
{
    m_engine.switchboard.setAutomaticControl(on);
}

bool EngineTarget::timeControl() const
{
    return m_engine.switchboard.timeControl();
}

void EngineTarget::setTimeControl(bool on)
{
    m_engine.switchboard.setTimeControl(on);
}

QString EngineTarget::outputName(int output) const
{
    return m_engine.outputs.name(output);
}

QString EngineTarget::addressText() const
{
    // Calling an empty std::function would throw, hence the test; the empty text makes
    // DiscoveryConfig leave out the "hw" entry.
    return m_addressText ? m_addressText() : QString();
}

QList<RemoteTarget::NextMoments> EngineTarget::nextMoments() const
{
    QList<NextMoments> moments;
    for (const TimeSwitch::Next& next : m_engine.timeSwitch.nextMoments())
        moments.append({next.output, next.start, next.end});
    return moments;
}
