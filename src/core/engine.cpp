/*
 * Wires the parts of the engine together and carries their state to and from the settings. Members
 * are built in the header's order, cues and outputs first and the switchboard last, so each part
 * is handed parts that already exist. Restoring and saving handle the place and the names here and
 * leave the rest to each part.
 */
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

std::optional<Place> Engine::placeOf(const Settings& settings)
{
    // Both keys must read as numbers with a decimal point, whatever the user's locale, and lie in
    // range. Half a place, or a latitude of 91, counts as none.
    const std::optional<QString> latitude = settings.text(SettingsKeys::latitude());
    const std::optional<QString> longitude = settings.text(SettingsKeys::longitude());
    if (!latitude || !longitude)
        return std::nullopt;
    bool latitudeRead = false;
    bool longitudeRead = false;
    const Place place{QLocale::c().toDouble(latitude->trimmed(), &latitudeRead),
                      QLocale::c().toDouble(longitude->trimmed(), &longitudeRead)};
    if (!latitudeRead || !longitudeRead || !Place::error(place).isEmpty())
        return std::nullopt;
    return place;
}

void Engine::restoreSettings(const Settings& remembered)
{
    timeSwitch.setPlace(placeOf(remembered));
    timeSwitch.setCatchUp(remembered.flag(SettingsKeys::catchUp()).value_or(true));
    // A missing name is restored as an empty one, which is why saving can leave empty names out.
    for (int n = 1; n <= outputCount; ++n)
        outputs.setName(n, remembered.text(SettingsKeys::outputName(n)).value_or(QString()));
    switchboard.restoreSettings(remembered);
    cycles.restoreSettings(remembered);
    timeSwitch.restoreSettings(remembered);
}

void Engine::saveSettings(Settings& settings) const
{
    switchboard.saveSettings(settings);
    if (const std::optional<Place>& place = timeSwitch.place()) {
        // Ten significant digits keep seven decimals even of a longitude such as 123.4567891.
        settings.setText(SettingsKeys::latitude(), QLocale::c().toString(place->latitude, 'g', 10));
        settings.setText(SettingsKeys::longitude(),
                         QLocale::c().toString(place->longitude, 'g', 10));
    }
    // Each output's section: its name, then its cycle and its time-switch row.
    for (int n = 1; n <= outputCount; ++n) {
        if (const QString name = outputs.name(n); !name.isEmpty())
            settings.setText(SettingsKeys::outputName(n), name);
        cycles.saveRowSettings(n, settings);
        timeSwitch.saveRowSettings(n, settings);
    }
}
