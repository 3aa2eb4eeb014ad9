#include "service_config.h"

#include "board_address.h"
#include "board_address_error.h"
#include "clock.h"
#include "convert_error.h"
#include "cycle_row.h"
#include "design_refresh_interval.h"
#include "output_count.h"
#include "settings_keys.h"
#include "settings_store.h"
#include "shown_text.h"
#include "str_to_int.h"
#include "switch_row.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <unistd.h>

namespace {

const QString systemFile = QStringLiteral("/etc/velumat/velumat.conf");
const QString clearOnStop = QStringLiteral("clear");
const QString keepOnStop = QStringLiteral("keep");
// Before the lines that belong to the one above them in the description.
const QString indent = QStringLiteral("  ");

QString badValue(const QString& key, const QString& value, const QString& expected)
{
    return QCoreApplication::translate("ServiceConfig", "%1 = »%2«: %3")
        .arg(key, shownText(value), expected);
}

// A flag the file must hold as "true" or "false" if it holds it at all.
std::optional<QString> readFlag(const Settings& values, const FlagKey& key, bool& flag)
{
    if (!values.values().contains(key.name()))
        return std::nullopt;
    if (const std::optional<bool> read = values.flag(key)) {
        flag = *read;
        return std::nullopt;
    }
    return badValue(key.name(), values.values().value(key.name()).toString(),
                    QCoreApplication::translate("ServiceConfig", "erwartet wird true oder false."));
}

// A flag the file must hold as "true" or "false" if it holds it at all, whose value is read
// elsewhere.
std::optional<QString> checkFlag(const Settings& values, const FlagKey& key)
{
    bool unused = false;
    return readFlag(values, key, unused);
}

// The rows' flags, which would otherwise quietly count as not ticked: a row left out.
std::optional<QString> rowFlagProblem(const Settings& values)
{
    for (int n = 1; n <= outputCount; ++n) {
        for (const FlagKey& key : {SettingsKeys::cycleSelected(n),
                                   SettingsKeys::timeSwitchSelected(n), SettingsKeys::everyDay(n)})
            if (auto problem = checkFlag(values, key))
                return problem;
    }
    return std::nullopt;
}

// Remote control's flags and port, which would otherwise quietly take their defaults: a broker
// spoken to without TLS, or on another port.
std::optional<QString> remoteProblem(const Settings& values)
{
    for (const FlagKey& key : {SettingsKeys::remoteTls(), SettingsKeys::remoteDiscovery()})
        if (auto problem = checkFlag(values, key))
            return problem;
    const TextKey portKey = SettingsKeys::remotePort();
    // Empty stands for the usual port, as the window program writes it.
    const QString port = values.text(portKey).value_or(QString()).trimmed();
    if (port.isEmpty())
        return std::nullopt;
    bool isNumber = false;
    const int number = port.toInt(&isNumber);
    if (isNumber && number >= 1 && number <= 65535)
        return std::nullopt;
    return badValue(
        portKey.name(), port,
        QCoreApplication::translate("ServiceConfig",
                                    "erwartet wird die Portnummer des Brokers von 1 bis 65535, "
                                    "oder nichts für 1883 (8883 mit TLS)."));
}

// Why a stored address is none: a board's address says what is wrong after its colon, a port
// address why it is refused; anything else is neither.
QString addressProblem(const QString& key, const QString& stored)
{
    if (BoardAddress::namesKind(stored)) {
        try {
            BoardAddress::parse(stored);
        } catch (const BoardAddressError& error) {
            return QStringLiteral("%1: %2").arg(key, error.message());
        }
    } else if (stored.startsWith(u'$')) {
        const OutputAddress port = OutputAddress::fromDialogText(stored.mid(1));
        if (const QString refusal = port.refusal(); !refusal.isEmpty())
            return QStringLiteral("%1: %2").arg(key, refusal);
    }
    return badValue(key, stored,
                    QCoreApplication::translate("ServiceConfig",
                                                "erwartet wird eine Portadresse wie $378 oder eine "
                                                "Relaiskarte wie hid:ABCDE."));
}

QString onOff(bool on)
{
    //: A setting switched on or off, in the description of the configuration.
    return on ? QCoreApplication::translate("ServiceConfig", "an")
              : QCoreApplication::translate("ServiceConfig", "aus");
}

QString text(const Settings& values, const TextKey& key, const QString& design)
{
    return values.text(key).value_or(design);
}

// A time in milliseconds as the cycle will read it.
QString milliseconds(const QString& text)
{
    try {
        return QStringLiteral("%1 ms").arg(StrToInt(text));
    } catch (const ConvertError&) {
        return QCoreApplication::translate("ServiceConfig", "»%1« (keine Zahl)")
            .arg(shownText(text));
    }
}

// The run count: a whole number above 0 limits the cycle, anything else means no limit.
QString runCount(const QString& text)
{
    try {
        if (const int runs = StrToInt(text); runs > 0)
            return QString::number(runs);
    } catch (const ConvertError&) {
    }
    return QCoreApplication::translate("ServiceConfig", "unbegrenzt");
}

} // namespace

QString ServiceConfig::defaultFile()
{
    const QString unitFolder = qEnvironmentVariable("CONFIGURATION_DIRECTORY");
    // The unit may name several folders, separated by colons; the first is the service's.
    if (!unitFolder.isEmpty())
        return unitFolder.section(u':', 0, 0) + QStringLiteral("/velumat.conf");
    if (geteuid() == 0)
        return systemFile;
    return SettingsStore::defaultFileName();
}

std::variant<ServiceConfig, QString> ServiceConfig::read(const QString& fileName,
                                                         const QString& hostName)
{
    const SettingsStore::Reading reading = SettingsStore::read(fileName);
    if (!reading.error.isEmpty())
        return reading.error;
    // A value with a comma outside quotes reads as a list, which the keys take for a missing
    // value: a board such as gpio:gpiochip0:5,6 would quietly become the default port.
    for (auto it = reading.values.constBegin(); it != reading.values.constEnd(); ++it) {
        if (it.value().typeId() != QMetaType::QStringList)
            continue;
        const QString value = it.value().toStringList().join(u',');
        return badValue(it.key(), value,
                        QCoreApplication::translate(
                            "ServiceConfig", "ein Wert mit Komma gehört in Anführungszeichen: "
                                             "%1=\"%2\"")
                            .arg(it.key(), shownText(value)));
    }

    ServiceConfig config;
    config.fileName = fileName;
    config.values = Settings(reading.values);
    const Settings& values = config.values;

    const TextKey addressKey = SettingsKeys::portAddress();
    if (const std::optional<QString> stored = values.text(addressKey)) {
        const std::optional<OutputAddress> address = OutputAddress::fromStoredText(*stored);
        if (!address)
            return addressProblem(addressKey.name(), *stored);
        config.address = *address;
    }

    const TextKey intervalKey = SettingsKeys::refreshInterval();
    if (const std::optional<QString> interval = values.text(intervalKey)) {
        try {
            StrToInt(*interval);
        } catch (const ConvertError&) {
            return badValue(intervalKey.name(), *interval,
                            QCoreApplication::translate(
                                "ServiceConfig", "erwartet wird das Aktualisierungsintervall in "
                                                 "Millisekunden."));
        }
    }

    if (auto problem = readFlag(values, SettingsKeys::serviceTimeControl(), config.timeControl))
        return *problem;
    if (auto problem = readFlag(values, SettingsKeys::serviceAutoControl(), config.autoControl))
        return *problem;
    const TextKey onStopKey = SettingsKeys::serviceOnStop();
    if (const std::optional<QString> onStop = values.text(onStopKey)) {
        if (*onStop == clearOnStop)
            config.onStop = ExitChoice::ClearOutputs;
        else if (*onStop != keepOnStop)
            return badValue(
                onStopKey.name(), *onStop,
                QCoreApplication::translate("ServiceConfig",
                                            "erwartet wird clear (Anschlüsse löschen) oder keep "
                                            "(Anschlüsse beibehalten)."));
    }

    if (auto problem = rowFlagProblem(values))
        return *problem;
    if (auto problem = checkFlag(values, SettingsKeys::remoteEnabled()))
        return *problem;
    config.remote = RemoteSettings::read(values, RemoteSettings::defaultsFor(hostName));
    if (config.remote.enabled) {
        if (auto problem = remoteProblem(values))
            return *problem;
        if (const QString problem = config.remote.problem(); !problem.isEmpty())
            return QCoreApplication::translate("ServiceConfig", "Fernsteuerung: %1").arg(problem);
    }
    return config;
}

QStringList ServiceConfig::momentsNeverShown(const QLocale& locale) const
{
    // An example of each, as the clock writes it.
    const QString timeSample = longTimeText(locale, QTime(13, 5, 0));
    const QString dateSample = shortDateText(locale, QDate(2026, 12, 24));
    QStringList lines;
    for (int n = 1; n <= outputCount; ++n) {
        if (!values.flag(SettingsKeys::timeSwitchSelected(n)).value_or(false))
            continue;
        const bool everyDay = values.flag(SettingsKeys::everyDay(n)).value_or(false);
        QStringList unread;
        for (const TextKey& key : {SettingsKeys::startTime(n), SettingsKeys::endTime(n)}) {
            const QString time = text(values, key, SwitchRow::designTime());
            if (!timeFromLongText(locale, time).isValid() && !unread.contains(time))
                unread << time;
        }
        for (const TextKey& key : {SettingsKeys::startDate(n), SettingsKeys::endDate(n)}) {
            const QString date = text(values, key, SwitchRow::designDate());
            if (!everyDay && !dateFromShortText(locale, date).isValid() && !unread.contains(date))
                unread << date;
        }
        if (unread.isEmpty())
            continue;
        QStringList quoted;
        for (const QString& moment : unread)
            quoted << QCoreApplication::translate("ServiceConfig", "»%1«").arg(shownText(moment));
        lines << QCoreApplication::translate(
                     "ServiceConfig",
                     "Zeitsteuerung, Anschluss %1: %2 zeigt die Uhr nie (sie schreibt "
                     "»%3« und »%4«), die Zeile schaltet so nie; Zeit und Datum folgen "
                     "der Region des Dienstes (LC_TIME, LANG).")
                     .arg(n)
                     .arg(quoted.join(QStringLiteral(", ")), timeSample, dateSample);
    }
    return lines;
}

QString ServiceConfig::description(const QLocale& locale) const
{
    QStringList lines;
    lines << QCoreApplication::translate("ServiceConfig", "Konfiguration: %1")
                 .arg(QDir::toNativeSeparators(fileName));
    lines << QCoreApplication::translate("ServiceConfig", "Port: %1").arg(address.dialogText());
    lines << QCoreApplication::translate("ServiceConfig", "Aktualisierungsintervall: %1 ms")
                 .arg(text(values, SettingsKeys::refreshInterval(),
                           QString::number(designRefreshIntervalMs)));

    lines << QCoreApplication::translate("ServiceConfig", "Automatischesteuerung beim Start: %1")
                 .arg(onOff(autoControl));
    for (int n = 1; n <= outputCount; ++n) {
        if (!values.flag(SettingsKeys::cycleSelected(n)).value_or(false))
            continue;
        lines << indent + QCoreApplication::translate(
                              "ServiceConfig", "Anschluss %1: Laufzeit %2, Ruhezeit %3, Anzahl der "
                                               "Laufzeiten %4")
                              .arg(n)
                              .arg(milliseconds(text(values, SettingsKeys::runTime(n),
                                                     CycleRow::designRunTime())),
                                   milliseconds(text(values, SettingsKeys::restTime(n),
                                                     CycleRow::designRestTime())),
                                   runCount(text(values, SettingsKeys::runCount(n),
                                                 CycleRow::designRunCount())));
    }

    lines << QCoreApplication::translate("ServiceConfig", "Zeitsteuerung beim Start: %1")
                 .arg(onOff(timeControl));
    for (int n = 1; n <= outputCount; ++n) {
        if (!values.flag(SettingsKeys::timeSwitchSelected(n)).value_or(false))
            continue;
        const bool everyDay = values.flag(SettingsKeys::everyDay(n)).value_or(false);
        const auto moment = [&](const TextKey& time, const TextKey& date) {
            const QString day = everyDay ? QCoreApplication::translate("ServiceConfig", "jeden Tag")
                                         : shownText(text(values, date, SwitchRow::designDate()));
            return shownText(text(values, time, SwitchRow::designTime())) + u' ' + day;
        };
        lines << indent +
                     QCoreApplication::translate("ServiceConfig", "Anschluss %1: Start %2, Ende %3")
                         .arg(n)
                         .arg(moment(SettingsKeys::startTime(n), SettingsKeys::startDate(n)),
                              moment(SettingsKeys::endTime(n), SettingsKeys::endDate(n)));
    }

    for (const QString& line : momentsNeverShown(locale))
        lines << indent + QCoreApplication::translate("ServiceConfig", "Achtung: %1").arg(line);

    if (remote.enabled)
        lines << QCoreApplication::translate(
                     "ServiceConfig", "Fernsteuerung: %1://%2:%3, Knoten »%4«, Home Assistant %5")
                     .arg(remote.tls ? QStringLiteral("mqtts") : QStringLiteral("mqtt"),
                          remote.host)
                     .arg(remote.effectivePort())
                     .arg(remote.node, onOff(remote.discovery));
    else
        lines << QCoreApplication::translate("ServiceConfig", "Fernsteuerung: aus");
    lines << QCoreApplication::translate("ServiceConfig", "Beim Beenden: %1")
                 .arg(onStop == ExitChoice::ClearOutputs
                          ? QCoreApplication::translate("ServiceConfig", "Anschlüsse löschen")
                          : QCoreApplication::translate("ServiceConfig", "Anschlüsse beibehalten"));
    return lines.join(u'\n') + u'\n';
}
