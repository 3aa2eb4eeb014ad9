#include "engine.h"

Engine::Engine(const CoreServices& services, Port& port, Questions& questions)
    : clockFace(services)
    , cycles(services, outputs)
    , timeSwitch(services, outputs, clockFace)
    , switchboard(services, port, outputs, cycles, timeSwitch, cues, questions)
{
}

void Engine::restoreSettings(const Settings& remembered)
{
    switchboard.restoreSettings(remembered);
    cycles.restoreSettings(remembered);
    timeSwitch.restoreSettings(remembered);
}

void Engine::saveSettings(Settings& settings) const
{
    switchboard.saveSettings(settings);
    cycles.saveSettings(settings);
    timeSwitch.saveSettings(settings);
}
