#include "config_check.h"

#include "board_address.h"
#include "board_address_error.h"
#include "cycle_row.h"
#include "field_text.h"
#include "nearest_name.h"
#include "output_address.h"
#include "output_count.h"
#include "remote_settings.h"
#include "settings_keys.h"
#include "shown_text.h"
#include "str_to_int.h"
#include "time_row.h"

#include <QCoreApplication>
#include <QHash>
#include <variant>

namespace {

// Every section the service knows, with its keys, new and as earlier versions wrote them.
QHash<QString, QStringList> knownKeys()
{
    QHash<QString, QStringList> known;
    const auto add = [&known](const QString& name) {
        if (!name.isEmpty())
            known[name.section(u'/', 0, 0)] << name.section(u'/', 1);
    };
    for (const auto& [name, legacyName] : SettingsKeys::fixedNames()) {
        add(name);
        add(legacyName);
    }
    for (int n = 1; n <= outputCount; ++n) {
        add(SettingsKeys::outputName(n).name());
        for (const RowField<CycleRow>& field : CycleRow::fields()) {
            add(field.name(n));
            add(field.legacyName(n));
        }
        for (const RowField<TimeRow>& field : TimeRow::fields()) {
            add(field.name(n));
            add(field.legacyName(n));
        }
    }
    return known;
}

QString unknownName(const IniLayout::Entry& entry, const QHash<QString, QStringList>& known)
{
    const auto keys = known.constFind(entry.section);
    if (keys == known.constEnd()) {
        const QString nearest = nearestName(entry.section, known.keys());
        if (!nearest.isEmpty())
            //: %1: a line number; %2: a section of the file, %3 the one it most likely means.
            return QCoreApplication::translate(
                       "ConfigCheck", "Zeile %1: [%2] ist kein bekannter Abschnitt; gemeint ist "
                                      "wohl [%3].")
                .arg(entry.line)
                .arg(entry.section, nearest);
        return QCoreApplication::translate("ConfigCheck",
                                           "Zeile %1: [%2] ist kein bekannter Abschnitt.")
            .arg(entry.line)
            .arg(entry.section);
    }
    if (keys->contains(entry.key))
        return {};
    const QString nearest = nearestName(entry.key, *keys);
    if (!nearest.isEmpty())
        return QCoreApplication::translate(
                   "ConfigCheck",
                   "Zeile %1: [%2] %3 ist kein bekannter Schlüssel; gemeint ist wohl %4.")
            .arg(entry.line)
            .arg(entry.section, entry.key, nearest);
    return QCoreApplication::translate("ConfigCheck",
                                       "Zeile %1: [%2] %3 ist kein bekannter Schlüssel.")
        .arg(entry.line)
        .arg(entry.section, entry.key);
}

// A value of an earlier version's key with a comma outside quotes reads as a list, which that
// key takes for a missing value: a board such as gpio:gpiochip0:5,6 would quietly become the
// default port.
QString unquotedComma(const Settings& values)
{
    QStringList legacyNames;
    for (const auto& [name, legacyName] : SettingsKeys::fixedNames())
        legacyNames << legacyName;
    for (auto it = values.values().constBegin(); it != values.values().constEnd(); ++it) {
        const QString section = it.key().section(u'/', 0, 0);
        const bool legacy = legacyNames.contains(it.key()) ||
                            section == QLatin1String(CycleRow::legacySection) ||
                            section == QLatin1String(TimeRow::legacySection);
        if (!legacy || it.value().typeId() != QMetaType::QStringList)
            continue;
        const QString value = Settings::textOf(it.value());
        return ConfigCheck::badValue(
            it.key(), value,
            QCoreApplication::translate("ConfigCheck",
                                        "ein Wert mit Komma gehört in Anführungszeichen: "
                                        "%1=\"%2\"")
                .arg(it.key().section(u'/', 1), shownText(value)));
    }
    return {};
}

QString expectedFlag()
{
    return QCoreApplication::translate("ConfigCheck", "erwartet wird true oder false.");
}

// The value of a key the file holds, under its new name or as an earlier version wrote it, with
// the name it stands under.
struct Held {
    QString name;
    QString text;
    bool legacy;
};

template <class Key> std::optional<Held> held(const Settings& values, const Key& key)
{
    const std::optional<Settings::Found> found = values.find(key.name(), key.legacyName());
    if (!found)
        return std::nullopt;
    return Held{found->legacy ? key.legacyName() : key.name(), found->text, found->legacy};
}

QString flagProblem(const Settings& values, const FlagKey& key)
{
    if (const std::optional<Held> value = held(values, key); value && !values.flag(key).has_value())
        return ConfigCheck::badValue(value->name, value->text, expectedFlag());
    return {};
}

// Why a stored address is none: a board's address says what is wrong after its colon, a port
// address why it is refused; anything else is neither.
QString addressProblem(const Held& address)
{
    if (OutputAddress::fromStoredText(address.text))
        return {};
    if (BoardAddress::namesKind(address.text)) {
        try {
            BoardAddress::parse(address.text);
        } catch (const BoardAddressError& error) {
            return ConfigCheck::badValue(address.name, address.text, error.message());
        }
    } else if (address.text.startsWith(u'$')) {
        const OutputAddress port = OutputAddress::fromDialogText(address.text.mid(1));
        if (const QString refusal = port.refusal(); !refusal.isEmpty())
            return ConfigCheck::badValue(address.name, address.text, refusal + u'.');
    }
    return ConfigCheck::badValue(
        address.name, address.text,
        QCoreApplication::translate("ConfigCheck", "erwartet wird eine Portadresse wie $378 oder "
                                                   "eine Relaiskarte wie hid:ABCDE."));
}

QString portProblem(const Settings& values)
{
    if (const std::optional<Held> address = held(values, SettingsKeys::portAddress()))
        if (QString problem = addressProblem(*address); !problem.isEmpty())
            return problem;
    if (const std::optional<Held> interval = held(values, SettingsKeys::refreshInterval())) {
        bool aboveZero = false;
        try {
            aboveZero = StrToInt(interval->text) > 0;
        } catch (const PlatformError&) {
        }
        if (!aboveZero)
            return ConfigCheck::badValue(
                interval->name, interval->text,
                QCoreApplication::translate("ConfigCheck",
                                            "erwartet wird das Aktualisierungsintervall in "
                                            "Millisekunden, eine ganze Zahl über 0."));
    }
    return {};
}

QString modesProblem(const Settings& values)
{
    for (const FlagKey& key : {SettingsKeys::timeControl(), SettingsKeys::automaticControl()})
        if (QString problem = flagProblem(values, key); !problem.isEmpty())
            return problem;
    if (const std::optional<Held> onStop = held(values, SettingsKeys::onStop());
        onStop && onStop->text != QLatin1String("keep") && onStop->text != QLatin1String("clear"))
        return ConfigCheck::badValue(
            onStop->name, onStop->text,
            QCoreApplication::translate("ConfigCheck",
                                        "erwartet wird clear (Anschlüsse löschen) oder keep "
                                        "(Anschlüsse beibehalten)."));
    return {};
}

template <class Row> QString rowProblem(const Settings& values, int output, const QLocale& locale)
{
    const Row fresh;
    for (const RowField<Row>& field : Row::fields()) {
        const std::optional<Settings::Found> found =
            values.find(field.name(output), field.legacyName(output));
        if (!found)
            continue;
        // An earlier version wrote every field, an untouched one with the window's design text.
        if (const auto text = std::get_if<QString Row::*>(&field.member);
            found->legacy && text && found->text == fresh.**text)
            continue;
        if (const QString expected =
                FieldText::problem(field.kind, found->text, found->legacy, locale);
            !expected.isEmpty())
            return ConfigCheck::badValue(found->legacy ? field.legacyName(output)
                                                       : field.name(output),
                                         found->text, expected);
    }
    return {};
}

QString remoteProblem(const Settings& values)
{
    for (const FlagKey& key : {SettingsKeys::remoteEnabled(), SettingsKeys::remoteTls(),
                               SettingsKeys::remoteDiscovery()})
        if (QString problem = flagProblem(values, key); !problem.isEmpty())
            return problem;
    if (const std::optional<Held> port = held(values, SettingsKeys::remotePort());
        port && !RemoteSettings::portFromText(port->text))
        return ConfigCheck::badValue(
            port->name, port->text,
            QCoreApplication::translate("ConfigCheck",
                                        "erwartet wird die Portnummer des Brokers von 1 bis %1, "
                                        "oder nichts für %2 (%3 mit TLS).")
                .arg(RemoteSettings::highestPort)
                .arg(RemoteSettings::plainPort)
                .arg(RemoteSettings::tlsPort));
    // Where remote control is off, what is set for it is checked all the same: it is used once
    // it is switched on.
    const std::pair<TextKey, QString (*)(const QString&)> texts[] = {
        {SettingsKeys::remoteHost(), &RemoteSettings::hostNameError},
        {SettingsKeys::remoteUser(), &RemoteSettings::userNameError},
        {SettingsKeys::remoteNode(), &RemoteSettings::nodeNameError}};
    for (const auto& [key, error] : texts) {
        const std::optional<Held> value = held(values, key);
        if (!value ||
            (value->text.trimmed().isEmpty() && key.name() != SettingsKeys::remoteNode().name()))
            continue;
        if (const QString problem = error(value->text.trimmed()); !problem.isEmpty())
            return ConfigCheck::badValue(value->name, value->text, problem);
    }
    return flagProblem(values, SettingsKeys::soundEnabled());
}

} // namespace

QString ConfigCheck::badValue(const QString& name, const QString& value, const QString& expected)
{
    //: %1: a section of the file, %2 a key in it, %3 its value, %4 what is expected instead.
    return QCoreApplication::translate("ConfigCheck", "[%1] %2 = »%3«: %4")
        .arg(name.section(u'/', 0, 0), name.section(u'/', 1), shownText(value), expected);
}

QString ConfigCheck::problem(const IniLayout& layout, const Settings& values, const QLocale& locale)
{
    if (!layout.problem().isEmpty())
        return layout.problem();
    const QHash<QString, QStringList> known = knownKeys();
    for (const IniLayout::Entry& entry : layout.entries())
        if (QString problem = unknownName(entry, known); !problem.isEmpty())
            return problem;
    if (QString problem = unquotedComma(values); !problem.isEmpty())
        return problem;
    if (QString problem = portProblem(values); !problem.isEmpty())
        return problem;
    if (QString problem = modesProblem(values); !problem.isEmpty())
        return problem;
    for (int n = 1; n <= outputCount; ++n) {
        if (QString problem = rowProblem<CycleRow>(values, n, locale); !problem.isEmpty())
            return problem;
        if (QString problem = rowProblem<TimeRow>(values, n, locale); !problem.isEmpty())
            return problem;
    }
    return remoteProblem(values);
}
