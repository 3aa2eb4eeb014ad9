#include "config_check.h"

#include "board_address.h"
#include "board_address_error.h"
#include "cycle_row.h"
#include "engine.h"
#include "field_text.h"
#include "nearest_name.h"
#include "output_address.h"
#include "output_count.h"
#include "remote_settings.h"
#include "row_settings.h"
#include "settings_keys.h"
#include "shown_text.h"
#include "str_to_int.h"
#include "time_row.h"
#include "time_row_rule.h"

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

// What the checks look at: the file's values, and its layout, which gives each key its line.
struct Check {
    const IniLayout& layout;
    const Settings& values;

    // ConfigCheck::badValue with the line the key stands on in front.
    QString bad(const QString& name, const QString& value, const QString& expected) const
    {
        const QString problem = ConfigCheck::badValue(name, value, expected);
        for (const IniLayout::Entry& entry : layout.entries())
            if (entry.section + u'/' + entry.key == name)
                return atLine(entry.line, problem);
        return problem;
    }

    // A problem of a whole section, with the line the section begins on in front where the
    // file has that section.
    QString inSection(const QString& section, const QString& problem) const
    {
        for (const IniLayout::Entry& entry : layout.entries())
            if (entry.section == section)
                return atLine(entry.sectionLine, problem);
        return problem;
    }

    static QString atLine(int line, const QString& problem)
    {
        //: %1: a line number of the file; %2: what is wrong on it.
        return QCoreApplication::translate("ConfigCheck", "Zeile %1: %2").arg(line).arg(problem);
    }
};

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
                .arg(entry.sectionLine)
                .arg(entry.section, nearest);
        return QCoreApplication::translate("ConfigCheck",
                                           "Zeile %1: [%2] ist kein bekannter Abschnitt.")
            .arg(entry.sectionLine)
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
QString unquotedComma(const Check& check)
{
    QStringList legacyNames;
    for (const auto& [name, legacyName] : SettingsKeys::fixedNames())
        legacyNames << legacyName;
    for (auto it = check.values.values().constBegin(); it != check.values.values().constEnd();
         ++it) {
        const QString section = it.key().section(u'/', 0, 0);
        const bool legacy = legacyNames.contains(it.key()) ||
                            section == QLatin1String(CycleRow::legacySection) ||
                            section == QLatin1String(TimeRow::legacySection);
        if (!legacy || it.value().typeId() != QMetaType::QStringList)
            continue;
        const QString value = Settings::textOf(it.value());
        return check.bad(it.key(), value,
                         QCoreApplication::translate(
                             "ConfigCheck", "ein Wert mit Komma gehört in Anführungszeichen: "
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

QString flagProblem(const Check& check, const FlagKey& key)
{
    if (const std::optional<Held> value = held(check.values, key);
        value && !check.values.flag(key).has_value())
        return check.bad(value->name, value->text, expectedFlag());
    return {};
}

// Why a stored address is none: a board's address says what is wrong after its colon, a port
// address why it is refused; anything else is neither.
QString addressProblem(const Check& check, const Held& address)
{
    if (OutputAddress::fromStoredText(address.text))
        return {};
    if (BoardAddress::namesKind(address.text)) {
        try {
            BoardAddress::parse(address.text);
        } catch (const BoardAddressError& error) {
            return check.bad(address.name, address.text, error.message());
        }
    } else if (address.text.startsWith(u'$')) {
        const OutputAddress port = OutputAddress::fromDialogText(address.text.mid(1));
        if (const QString refusal = port.refusal(); !refusal.isEmpty())
            return check.bad(address.name, address.text, refusal + u'.');
    }
    return check.bad(address.name, address.text,
                     QCoreApplication::translate("ConfigCheck",
                                                 "erwartet wird eine Portadresse wie $378 oder "
                                                 "eine Relaiskarte wie hid:ABCDE."));
}

QString portProblem(const Check& check)
{
    if (const std::optional<Held> address = held(check.values, SettingsKeys::portAddress()))
        if (QString problem = addressProblem(check, *address); !problem.isEmpty())
            return problem;
    if (const std::optional<Held> interval = held(check.values, SettingsKeys::refreshInterval())) {
        bool aboveZero = false;
        try {
            aboveZero = StrToInt(interval->text) > 0;
        } catch (const PlatformError&) {
        }
        if (!aboveZero)
            return check.bad(interval->name, interval->text,
                             QCoreApplication::translate(
                                 "ConfigCheck", "erwartet wird das Aktualisierungsintervall in "
                                                "Millisekunden, eine ganze Zahl über 0."));
    }
    return {};
}

QString modesProblem(const Check& check)
{
    for (const FlagKey& key :
         {SettingsKeys::timeControl(), SettingsKeys::automaticControl(), SettingsKeys::catchUp()})
        if (QString problem = flagProblem(check, key); !problem.isEmpty())
            return problem;
    if (const std::optional<Held> onStop = held(check.values, SettingsKeys::onStop());
        onStop && onStop->text != QLatin1String("keep") && onStop->text != QLatin1String("clear"))
        return check.bad(onStop->name, onStop->text,
                         QCoreApplication::translate(
                             "ConfigCheck", "erwartet wird clear (Anschlüsse löschen) oder keep "
                                            "(Anschlüsse beibehalten)."));
    return {};
}

QString locationProblem(const Check& check)
{
    const std::optional<Held> latitude = held(check.values, SettingsKeys::latitude());
    const std::optional<Held> longitude = held(check.values, SettingsKeys::longitude());
    if (!latitude && !longitude)
        return {};
    if (!latitude || !longitude) {
        const TextKey missing = latitude ? SettingsKeys::longitude() : SettingsKeys::latitude();
        //: %1: a section of the file, %2 the key that is missing in it.
        return check.inSection(
            missing.section(),
            QCoreApplication::translate("ConfigCheck",
                                        "[%1] %2 fehlt: ein Ort braucht Breite und Länge.")
                .arg(missing.section(), missing.keyInSection()));
    }
    const auto degrees = [&check](const Held& value, double limit, const QString& name) -> QString {
        bool read = false;
        const double number = QLocale::c().toDouble(value.text.trimmed(), &read);
        if (read && number >= -limit && number <= limit)
            return {};
        //: %1: "Breite" or "Länge"; %2 and %3: the limits in degrees.
        return check.bad(value.name, value.text,
                         QCoreApplication::translate(
                             "ConfigCheck", "erwartet wird die %1 in Grad von %2 bis %3, mit Punkt "
                                            "wie 52.52 (Norden und Osten positiv).")
                             .arg(name)
                             .arg(-limit)
                             .arg(limit));
    };
    if (QString problem =
            degrees(*latitude, 90, QCoreApplication::translate("ConfigCheck", "Breite"));
        !problem.isEmpty())
        return problem;
    return degrees(*longitude, 180, QCoreApplication::translate("ConfigCheck", "Länge"));
}

// Whether the row is selected: only a selected row's texts are used, and so checked; an
// unselected row may keep anything typed in it (the window's "löschen" empties them all).
template <class Row> bool isSelected(const Settings& values, int output)
{
    for (const RowField<Row>& field : Row::fields()) {
        if (field.kind != FieldKind::Flag || !std::holds_alternative<bool Row::*>(field.member))
            continue;
        const bool Row::*flag = std::get<bool Row::*>(field.member);
        if (flag != &Row::selected)
            continue;
        const std::optional<Settings::Found> found =
            values.find(field.name(output), field.legacyName(output));
        return found && found->text == QLatin1String("true");
    }
    return false;
}

template <class Row> QString rowProblem(const Check& check, int output, const QLocale& locale)
{
    const Row fresh;
    const bool selected = isSelected<Row>(check.values, output);
    for (const RowField<Row>& field : Row::fields()) {
        const std::optional<Settings::Found> found =
            check.values.find(field.name(output), field.legacyName(output));
        if (!found || (!selected && field.kind != FieldKind::Flag))
            continue;
        // An earlier version wrote every field, an untouched one with the window's design text.
        if (const auto text = std::get_if<QString Row::*>(&field.member);
            found->legacy && text && found->text == fresh.**text)
            continue;
        if (const QString expected =
                FieldText::problem(field.kind, found->text, found->legacy, locale);
            !expected.isEmpty())
            return check.bad(found->legacy ? field.legacyName(output) : field.name(output),
                             found->text, expected);
    }
    return {};
}

QString remoteProblem(const Check& check)
{
    for (const FlagKey& key : {SettingsKeys::remoteEnabled(), SettingsKeys::remoteTls(),
                               SettingsKeys::remoteDiscovery()})
        if (QString problem = flagProblem(check, key); !problem.isEmpty())
            return problem;
    if (const std::optional<Held> port = held(check.values, SettingsKeys::remotePort());
        port && !RemoteSettings::portFromText(port->text))
        return check.bad(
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
        const std::optional<Held> value = held(check.values, key);
        if (!value ||
            (value->text.trimmed().isEmpty() && key.name() != SettingsKeys::remoteNode().name()))
            continue;
        if (const QString problem = error(value->text.trimmed()); !problem.isEmpty())
            return check.bad(value->name, value->text, problem);
    }
    return flagProblem(check, SettingsKeys::soundEnabled());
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
    const Check check{layout, values};
    if (QString problem = unquotedComma(check); !problem.isEmpty())
        return problem;
    if (QString problem = portProblem(check); !problem.isEmpty())
        return problem;
    if (QString problem = modesProblem(check); !problem.isEmpty())
        return problem;
    if (QString problem = locationProblem(check); !problem.isEmpty())
        return problem;
    for (int n = 1; n <= outputCount; ++n) {
        if (QString problem = rowProblem<CycleRow>(check, n, locale); !problem.isEmpty())
            return problem;
        if (QString problem = rowProblem<TimeRow>(check, n, locale); !problem.isEmpty())
            return problem;
        // What only the whole row can tell: a sun moment without a place, limits that cannot
        // be met.
        if (isSelected<TimeRow>(values, n)) {
            TimeRow row;
            restoreRow(row, values, n, locale);
            const TimeRowRule rule(row, locale, Engine::placeOf(values),
                                   QTimeZone::systemTimeZone());
            if (!rule.problem().isEmpty())
                //: %1: the section of the row's output; %2: why the row cannot switch.
                return check.inSection(SettingsKeys::outputSection(n),
                                       QCoreApplication::translate("ConfigCheck", "[%1]: %2")
                                           .arg(SettingsKeys::outputSection(n), rule.problem()));
        }
    }
    return remoteProblem(check);
}
