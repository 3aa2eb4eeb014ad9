#include "engine.h"

#include "settings.h"
#include "settings_keys.h"

Engine::Engine(const CoreServices& services, Port& port, Questions& questions)
    : clockFace(services)
    , cycles(services, outputs)
    , timeSwitch(services, outputs, clockFace)
    , switchboard(services, port, outputs, cycles, timeSwitch, cues, questions)
{
}

void Engine::restoreSettings(const Settings& remembered)
{
    for (int n = 1; n <= outputCount; ++n)
        outputs.setName(n, remembered.text(SettingsKeys::outputName(n)).value_or(QString()));
    switchboard.restoreSettings(remembered);
    cycles.restoreSettings(remembered);
    timeSwitch.restoreSettings(remembered);
}

void Engine::saveSettings(Settings& settings) const
{
    switchboard.saveSettings(settings);
    // Each output's section: its name, then its cycle and its time-switch row.
    for (int n = 1; n <= outputCount; ++n) {
        if (const QString name = outputs.name(n); !name.isEmpty())
            settings.setText(SettingsKeys::outputName(n), name);
        cycles.saveRowSettings(n, settings);
        timeSwitch.saveRowSettings(n, settings);
    }
}
