#pragma once

#include "event_log.h"
#include "platform_error.h"
#include "remote_control.h"
#include "remote_target.h"

#include <array>

// The program as remote control sees it: eight outputs and two mode switches, the outputs'
// names, the address and the time switch's next moments as the test sets them. A click or a
// mode change is logged and reported back as the program's change signals would.
class FakeRemoteTarget : public RemoteTarget {
public:
    explicit FakeRemoteTarget(EventLog& log)
        : m_log(log)
    {
    }

    bool isOutputOn(int output) const override { return outputs.at(std::size_t(output - 1)); }
    void clickOutput(int output) override
    {
        m_log.add(QStringLiteral("click %1").arg(output));
        if (failClicks)
            throw PlatformError(QStringLiteral("Privilegierte Anweisung"));
        bool& state = outputs.at(std::size_t(output - 1));
        state = !state;
        if (remote)
            remote->outputChanged(output, state);
    }
    bool automatic() const override { return automaticOn; }
    void setAutomatic(bool on) override
    {
        setMode("automatic", automaticOn, on, &RemoteControl::automaticChanged);
    }
    bool timeControl() const override { return timeControlOn; }
    void setTimeControl(bool on) override
    {
        setMode("time control", timeControlOn, on, &RemoteControl::timeControlChanged);
    }
    QString outputName(int output) const override { return names.at(std::size_t(output - 1)); }
    QString addressText() const override { return address; }
    QList<NextMoments> nextMoments() const override { return moments; }

    std::array<bool, 8> outputs{};
    bool automaticOn = false;
    bool timeControlOn = false;
    bool failClicks = false;
    std::array<QString, 8> names;
    QString address;
    QList<NextMoments> moments;
    RemoteControl* remote = nullptr;

private:
    void setMode(const char* name, bool& mode, bool on, void (RemoteControl::*changed)(bool))
    {
        m_log.add(QStringLiteral("%1 %2").arg(QLatin1String(name), on ? "on" : "off"));
        mode = on;
        if (remote)
            (remote->*changed)(on);
    }

    EventLog& m_log;
};
