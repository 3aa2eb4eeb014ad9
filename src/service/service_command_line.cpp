#include "service_command_line.h"

#include "shown_text.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace {

const QString programName = QStringLiteral("velumatd");

ServiceCommandLine::Result usageError(const QString& message)
{
    ServiceCommandLine::Result result;
    result.outcome = ServiceCommandLine::Outcome::UsageError;
    result.exitCode = 2;
    result.text =
        QStringLiteral("%1: %2\n»%1 --help« zeigt alle Optionen.\n").arg(programName, message);
    return result;
}

ServiceCommandLine::Result showText(const QString& text)
{
    ServiceCommandLine::Result result;
    result.outcome = ServiceCommandLine::Outcome::ShowText;
    result.text = text;
    return result;
}

} // namespace

ServiceCommandLine::Result ServiceCommandLine::parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "velumatd schaltet die acht Ausgänge eines PC-Parallelports oder einer Relaiskarte als "
        "Systemdienst, ohne Bildschirm: automatisch, nach Datum und Uhrzeit und über MQTT, mit "
        "den Einstellungen aus der Konfigurationsdatei."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Zeigt diese Hilfe an und beendet sich."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Zeigt die Version an und beendet sich."));
    const QCommandLineOption config(
        QStringLiteral("config"),
        QStringLiteral("Liest die Einstellungen aus dieser Datei (sonst "
                       "/etc/velumat/velumat.conf für den Systemdienst, die eigene Datei des "
                       "Benutzers sonst)."),
        QStringLiteral("DATEI"));
    const QCommandLineOption checkConfig(
        QStringLiteral("check-config"),
        QStringLiteral("Liest die Konfigurationsdatei, sagt, was laufen würde, und beendet "
                       "sich, ohne den Port anzufassen (Status 0, oder 2 bei einem Fehler)."));
    const QCommandLineOption timeControl(
        QStringLiteral("time-control"),
        QStringLiteral("Schaltet nach dem Start die »Zeitsteuerung« ein."));
    const QCommandLineOption autoControl(
        QStringLiteral("auto-control"),
        QStringLiteral("Schaltet nach dem Start die »Automatischesteuerung« ein."));
    parser.addOptions({help, version, config, checkConfig, timeControl, autoControl});

    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (parser.isSet(help))
        return showText(parser.helpText());
    if (parser.isSet(version))
        return showText(QStringLiteral("%1 %2\nLizenz: GPL-3.0-or-later\n")
                            .arg(programName, QStringLiteral(VELUMAT_VERSION)));
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("Unbekanntes Argument »%1«.")
                              .arg(shownText(parser.positionalArguments().constFirst())));
    if (parser.values(config).size() > 1)
        return usageError(QStringLiteral("--config kann nur einmal angegeben werden."));

    Result result;
    if (parser.isSet(config)) {
        const QString name = parser.value(config);
        if (name.isEmpty())
            return usageError(QStringLiteral("Der Name der Konfigurationsdatei ist leer."));
        result.options.configFile = QFileInfo(name).absoluteFilePath();
    }
    result.options.checkOnly = parser.isSet(checkConfig);
    result.options.timeControl = parser.isSet(timeControl);
    result.options.autoControl = parser.isSet(autoControl);
    return result;
}
