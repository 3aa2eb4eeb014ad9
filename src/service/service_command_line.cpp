/*
 * Turns the arguments into ServiceOptions, or into a result that carries a help text, a version
 * text or a usage error. The checks run in a fixed order and the first that applies decides the
 * result; nothing is printed and the program is not ended here.
 */
#include "service_command_line.h"

#include "shown_text.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace {

const QString programName = QStringLiteral("velumatd");

ServiceCommandLine::Result usageError(const QString& message)
{
    return ServiceCommandLine::Result::usageError(programName, message);
}

ServiceCommandLine::Result showText(const QString& text)
{
    return ServiceCommandLine::Result::showText(text);
}

} // namespace

ServiceCommandLine::Result ServiceCommandLine::parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        tr("velumatd schaltet die acht Ausgänge eines PC-Parallelports oder einer Relaiskarte als "
           "Systemdienst, ohne Bildschirm: automatisch, nach Datum und Uhrzeit und über MQTT, mit "
           "den Einstellungen aus der Konfigurationsdatei."));
    const CommonOptions common;
    const QCommandLineOption config(
        QStringLiteral("config"),
        tr("Liest die Einstellungen aus dieser Datei (sonst "
           "/etc/velumat/velumat.conf für den Systemdienst, die eigene Datei des "
           "Benutzers sonst)."),
        tr("DATEI"));
    const QCommandLineOption checkConfig(
        QStringLiteral("check-config"),
        tr("Liest die Konfigurationsdatei, sagt, was laufen würde, und beendet "
           "sich, ohne den Port anzufassen (Status 0, oder 2 bei einem Fehler)."));
    parser.addOptions({common.help, common.version, config, checkConfig, common.timeControl,
                       common.autoControl, common.language});

    // parse() reports a wrong option back, where process() would print and exit by itself. An
    // unknown option therefore wins even over --help.
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    // Help and version come before the checks below, so "velumatd --help extra" shows the help
    // instead of complaining about "extra".
    if (parser.isSet(common.help))
        return showText(parser.helpText());
    if (parser.isSet(common.version))
        return showText(versionText(programName, QStringLiteral(VELUMAT_VERSION)));
    if (!parser.positionalArguments().isEmpty())
        return usageError(tr("Unbekanntes Argument »%1«.")
                              .arg(shownText(parser.positionalArguments().constFirst())));
    // value() would silently take the last of several, so a repeated --config is refused.
    if (parser.values(config).size() > 1)
        return usageError(tr("--config kann nur einmal angegeben werden."));

    Result result;
    if (const QString problem = common.takeLanguage(parser, result.options.language);
        !problem.isEmpty())
        return usageError(problem);
    if (parser.isSet(config)) {
        const QString name = parser.value(config);
        // An empty configFile stands for the usual file, so "--config=" must not get through as if
        // the option had not been given.
        if (name.isEmpty())
            return usageError(tr("Der Name der Konfigurationsdatei ist leer."));
        // Resolved against the working directory of this moment, so a later change of directory
        // does not matter. Whether the file exists is not checked here.
        result.options.configFile = QFileInfo(name).absoluteFilePath();
    }
    result.options.checkOnly = parser.isSet(checkConfig);
    result.options.timeControl = parser.isSet(common.timeControl);
    result.options.autoControl = parser.isSet(common.autoControl);
    return result;
}
