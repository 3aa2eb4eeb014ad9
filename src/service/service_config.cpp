/*
 * Reads the configuration file into a ServiceConfig and describes one in words. read() goes from
 * the file's layout to the values and then to the single fields, and returns the first problem it
 * meets as text instead of a configuration. description() starts from such a configuration,
 * restores the rows from its values again and works out the next moments of the time switch for a
 * given time, without a running engine. The helpers at the top turn single settings into readable
 * text.
 */
#include "service_config.h"

#include "clock.h"
#include "config_check.h"
#include "convert_error.h"
#include "cycle_row.h"
#include "design_refresh_interval.h"
#include "engine.h"
#include "output_count.h"
#include "row_settings.h"
#include "row_timeline.h"
#include "settings_keys.h"
#include "settings_store.h"
#include "shown_text.h"
#include "str_to_int.h"
#include "time_row.h"
#include "time_row_rule.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <unistd.h>

namespace {

const QString systemFile = QStringLiteral("/etc/velumat/velumat.conf");
// Before the lines that belong to the one above them in the description.
const QString indent = QStringLiteral("  ");

QString onOff(bool on)
{
    //: A setting switched on or off, in the description of the configuration.
    return on ? QCoreApplication::translate("ServiceConfig", "an")
              : QCoreApplication::translate("ServiceConfig", "aus");
}

// A time in milliseconds as the cycle will read it.
QString milliseconds(const QString& text)
{
    // The parsed number is shown, not the text of the file; text that does not parse is quoted and
    // marked, so the description still comes out complete.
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
        // "5" gives 5, while "0", "-3" and "abc" all give "unbegrenzt"; the last gets there
        // through the empty catch.
        if (const int runs = StrToInt(text); runs > 0)
            return QString::number(runs);
    } catch (const ConvertError&) {
    }
    return QCoreApplication::translate("ServiceConfig", "unbegrenzt");
}

// "Anschluss 3", or "Anschluss 3 (Garten)" where the output has a name.
QString outputText(const Settings& values, int output)
{
    //: An output of the port or board, as the windows caption it.
    const QString caption =
        QCoreApplication::translate("ServiceConfig", "Anschluss %1").arg(output);
    const QString name = values.text(SettingsKeys::outputName(output)).value_or(QString());
    return name.isEmpty() ? caption : QStringLiteral("%1 (%2)").arg(caption, shownText(name));
}

QString isoText(const std::optional<QDateTime>& moment)
{
    return moment ? moment->toString(Qt::ISODate) : QStringLiteral("–");
}

} // namespace

QString ServiceConfig::defaultFile()
{
    // The folder from the unit goes before the check for root, so a service running as root under
    // systemd still follows its unit. With "/etc/a:/etc/b" the result is /etc/a/velumat.conf.
    const QString unitFolder = qEnvironmentVariable("CONFIGURATION_DIRECTORY");
    // The unit may name several folders, separated by colons; the first is the service's.
    if (!unitFolder.isEmpty())
        return unitFolder.section(u':', 0, 0) + QStringLiteral("/velumat.conf");
    // The effective user counts, as its rights decide which files can be opened.
    if (geteuid() == 0)
        return systemFile;
    return SettingsStore::defaultFileName();
}

std::variant<ServiceConfig, QString>
ServiceConfig::read(const QString& fileName, const QString& hostName, const QLocale& locale)
{
    const SettingsStore::Reading reading = SettingsStore::read(fileName);
    // A line that is no INI says where it is, rather than that the file is none.
    if (!reading.layout.problem().isEmpty())
        return reading.layout.problem();
    if (!reading.error.isEmpty())
        return reading.error;
    ServiceConfig config;
    config.fileName = fileName;
    config.values = Settings(reading.values);
    const Settings& values = config.values;
    // Has to come before the fields are filled: the lines below take the values as they are and
    // report no errors of their own until remote control.
    if (QString problem = ConfigCheck::problem(reading.layout, values, locale); !problem.isEmpty())
        return problem;

    // The result is dereferenced unchecked, so a stored text that is no address must already have
    // been turned away above. Without the key the default address stays.
    if (const std::optional<QString> stored = values.text(SettingsKeys::portAddress()))
        config.address = *OutputAddress::fromStoredText(*stored);
    // A missing key means the mode is off at the start.
    config.timeControl = values.flag(SettingsKeys::timeControl()).value_or(false);
    config.autoControl = values.flag(SettingsKeys::automaticControl()).value_or(false);
    // Just the exact text "clear" changes the setting; with the key missing the outputs are kept.
    if (values.text(SettingsKeys::onStop()) == QLatin1String("clear"))
        config.onStop = ExitChoice::ClearOutputs;
    config.remote = RemoteSettings::read(values, RemoteSettings::defaultsFor(hostName));
    // The remote settings are checked only when switched on, so a half-filled section does not
    // keep the service from starting while remote control is off.
    if (config.remote.enabled) {
        if (const QString problem = config.remote.problem(); !problem.isEmpty())
            return QCoreApplication::translate("ServiceConfig", "Fernsteuerung: %1").arg(problem);
    }
    return config;
}

// Rows are listed even when their mode is off at the start, since the mode can be switched on
// later.
QString ServiceConfig::description(const QLocale& locale, const QDateTime& now) const
{
    QStringList lines;
    lines << QCoreApplication::translate("ServiceConfig", "Konfiguration: %1")
                 .arg(QDir::toNativeSeparators(fileName));
    lines << QCoreApplication::translate("ServiceConfig", "Port: %1").arg(address.dialogText());
    lines << QCoreApplication::translate("ServiceConfig", "Aktualisierungsintervall: %1 ms")
                 .arg(values.text(SettingsKeys::refreshInterval())
                          .value_or(QString::number(designRefreshIntervalMs)));

    lines << QCoreApplication::translate("ServiceConfig", "Automatischesteuerung beim Start: %1")
                 .arg(onOff(autoControl));
    for (int n = 1; n <= outputCount; ++n) {
        // A fresh row for each output, so that nothing restored for the previous one can carry
        // over.
        CycleRow row;
        restoreRow(row, values, n, locale);
        if (!row.selected)
            continue;
        // One arg() call with all four texts replaces the markers in a single pass, so an output
        // name that contains "%2" stays as it is.
        lines << indent + QCoreApplication::translate("ServiceConfig",
                                                      "%1: Laufzeit %2, Ruhezeit %3, Anzahl der "
                                                      "Laufzeiten %4")
                              .arg(outputText(values, n), milliseconds(row.runTime),
                                   milliseconds(row.restTime), runCount(row.runCount));
    }

    lines << QCoreApplication::translate("ServiceConfig", "Zeitsteuerung beim Start: %1")
                 .arg(onOff(timeControl));
    for (int n = 1; n <= outputCount; ++n) {
        TimeRow row;
        restoreRow(row, values, n, locale);
        if (!row.selected)
            continue;
        // This must happen before the rule is built from the row. With now on 18 December 2026,
        // both dates become that day in the locale's short format, whatever dates the file holds.
        if (row.everyDay) {
            // The dates follow the clock's: today's, as at the start.
            row.startDate = shortDateText(locale, now.date());
            row.endDate = row.startDate;
        }
        const TimeRowRule rule(row, locale, Engine::placeOf(values), QTimeZone::systemTimeZone());
        // Start and end are each optional; a missing one is shown as a dash, and a remark, if
        // there is one, follows on the same line.
        const RowTimeline::Next next = RowTimeline(row, rule).after(now);
        QString line =
            indent + QCoreApplication::translate("ServiceConfig", "%1: Start %2, Ende %3")
                         .arg(outputText(values, n), isoText(next.start), isoText(next.end));
        if (!next.remark.isEmpty())
            line += QStringLiteral(" – ") + next.remark;
        lines << line;
    }

    // The port is a number and needs an arg() call of its own. Each call fills the lowest markers
    // left: scheme and host take %1 and %2, the port %3, node and discovery %4 and %5.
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
    // The text ends with a line break, so it can be printed as it is.
    return lines.join(u'\n') + u'\n';
}
