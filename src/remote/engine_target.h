#pragma once

#include "remote_target.h"

class Engine;
class RemoteControl;

// Remote control on the engine: a command switches an output or a mode in the engine's
// switchboard, exactly as a click does (the cue is asked for, the windows follow), and every
// change of an output or a mode, whatever made it, is handed to remote control to publish.
class EngineTarget : public RemoteTarget {
public:
    explicit EngineTarget(Engine& engine);

    // From now on, remote control hears of every change.
    void report(RemoteControl& remote);

    bool isOutputOn(int output) const override;
    void clickOutput(int output) override;
    bool automatic() const override;
    void setAutomatic(bool on) override;
    bool timeControl() const override;
    void setTimeControl(bool on) override;

private:
    Engine& m_engine;
};
