#pragma once

#include "remote_target.h"

#include <functional>

class Engine;
class RemoteControl;

// Remote control on the engine: a command switches an output or a mode in the engine's
// switchboard, exactly as a click does (the cue is asked for, the windows follow), and every
// change of an output or a mode, whatever made it, is handed to remote control to publish.
// The outputs' names and the time switch's next moments are the engine's.
class EngineTarget : public RemoteTarget {
public:
    // addressText: the address in use, as the port keeps it; without it the address is not told.
    explicit EngineTarget(Engine& engine, std::function<QString()> addressText = {});

    // From now on, remote control hears of every change.
    void report(RemoteControl& remote);

    bool isOutputOn(int output) const override;
    void clickOutput(int output) override;
    bool automatic() const override;
    void setAutomatic(bool on) override;
    bool timeControl() const override;
    void setTimeControl(bool on) override;
    QString outputName(int output) const override;
    QString addressText() const override;
    QList<NextMoments> nextMoments() const override;

private:
    Engine& m_engine;
    std::function<QString()> m_addressText;
};
