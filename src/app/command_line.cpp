/*
 * Turns the argument list into start options, a text to show, or a usage error. parse() declares
 * the options, lets QCommandLineParser split the arguments, answers help and version, and then
 * checks the values one after another, returning at the first problem. The remote control options
 * come last, in takeRemoteOptions(), which also tests them against each other. Values are stored
 * in the result as they pass, so a result is handed out as start options only once every check is
 * done.
 */
#include "command_line.h"

#include "board_address_error.h"
#include "remote_settings.h"
#include "shown_text.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

namespace {

const QString programName = QStringLiteral("velumat");

QString licenceText()
{
    // The context is spelled out because a free function has no tr() of its own; it must stay the
    // class name that Q_DECLARE_TR_FUNCTIONS uses, so that all these texts share one context.
    return QCoreApplication::translate(
        "CommandLine", "Lizenz: GPL-3.0-or-later, GNU General Public License Version 3 oder neuer "
                       "<https://www.gnu.org/licenses/gpl-3.0.html>\n"
                       "Velumat ist freie Software: Sie dürfen sie weitergeben und verändern. "
                       "Es gibt keine Gewährleistung, soweit das Gesetz es zulässt.\n");
}

CommandLine::Result usageError(const QString& message)
{
    return CommandLine::Result::usageError(programName, message);
}

CommandLine::Result showText(const QString& text)
{
    return CommandLine::Result::showText(text);
}

// The options of remote control.
struct RemoteOptions {
    // These refer to options that are local to parse(), so a RemoteOptions must not outlive that
    // call.
    const QCommandLineOption& url;
    const QCommandLineOption& node;
    const QCommandLineOption& passwordFile;
    const QCommandLineOption& caFile;
};

// A file name given with option, made absolute now, as O.K. in the window "Fernsteuerung" may
// remember it for later runs; an empty name stays empty.
std::optional<QString> fileOption(const QCommandLineParser& parser,
                                  const QCommandLineOption& option)
{
    // An option that was not given is kept apart from one given with an empty name: the first is
    // no value, the second an empty string, which takeRemoteOptions() rejects.
    if (!parser.isSet(option))
        return std::nullopt;
    const QString name = parser.value(option);
    return name.isEmpty() ? name : QFileInfo(name).absoluteFilePath();
}

// Checks the options of remote control and takes them into options; returns why they cannot
// be used, or nothing.
QString takeRemoteOptions(const QCommandLineParser& parser, const RemoteOptions& names,
                          StartOptions& options)
{
    // Keeps the parts of the broker's address for the cross-checks further down, which need its
    // tls and user. Without --mqtt it stays as constructed, so those checks first ask whether an
    // address was given.
    RemoteSettings address;
    if (parser.isSet(names.url)) {
        const QString url = parser.value(names.url);
        if (const QString problem = address.takeUrl(url); !problem.isEmpty())
            return problem;
        options.mqttUrl = url;
    }
    if (parser.isSet(names.node)) {
        const QString node = parser.value(names.node);
        if (const QString problem = RemoteSettings::nodeNameError(node); !problem.isEmpty())
            return problem;
        options.mqttNode = node;
    }
    // Stored before it is checked. On an error options is left partly filled, which does no harm
    // because parse() then returns a usage error in place of its result.
    options.mqttPasswordFile = fileOption(parser, names.passwordFile);
    if (options.mqttPasswordFile && options.mqttPasswordFile->isEmpty())
        return QCoreApplication::translate("CommandLine", "Der Name der Passwortdatei ist leer.");
    options.mqttCaFile = fileOption(parser, names.caFile);
    if (options.mqttCaFile && options.mqttCaFile->isEmpty())
        return QCoreApplication::translate("CommandLine", "Der Name der CA-Datei ist leer.");
    // Applies only when address and CA file come together: --mqtt-ca without --mqtt passes, as
    // there is no address in this run's options to compare it with.
    if (options.mqttUrl && options.mqttCaFile && !address.tls)
        return QCoreApplication::translate("CommandLine",
                                           "--mqtt-ca gilt nur für eine Verbindung mit TLS "
                                           "(mqtts://), nicht für »%1«.")
            .arg(shownText(*options.mqttUrl));
    if (options.mqttUrl && options.mqttPasswordFile && address.user.isEmpty())
        return QCoreApplication::translate("CommandLine",
                                           "Zur Passwortdatei fehlt der Benutzername in der "
                                           "MQTT-Adresse (mqtt://BENUTZER@RECHNER).");
    return {};
}

} // namespace

QString CommandLine::usageText(const QString& message)
{
    // The leading :: reaches the free function with two parameters; the bare name would find this
    // member instead.
    return ::usageText(programName, message);
}

CommandLine::Result CommandLine::parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        tr("Velumat schaltet acht Ausgänge an einem PC-Parallelport oder einer "
           "Relaiskarte: von Hand, automatisch und nach Datum und Uhrzeit."));
    const CommonOptions common;
    const QCommandLineOption port(
        QStringLiteral("port"),
        tr("Verwendet diese Portadresse, als wäre sie unter »Port Einstellungen« "
           "bestätigt (hexadezimal, z. B. 378, 3BC, D010, oder eine Relaiskarte: "
           "hid:KENNUNG, ftdi:SERIENNUMMER, lcus:PFAD, gpio:BAUSTEIN:LEITUNGEN; "
           "»!« nach dem ersten Doppelpunkt invertiert); beim Start werden ihre "
           "Ausgänge gelöscht."),
        tr("ADRESSE"));
    const QCommandLineOption defaults(QStringLiteral("defaults"),
                                      tr("Beginnt mit den Voreinstellungen statt mit den gemerkten "
                                         "Einstellungen."));
    const QCommandLineOption listPorts(
        QStringLiteral("list-ports"),
        tr("Listet die Parallelports und Relaiskarten dieses Rechners auf und "
           "beendet sich."));
    const QCommandLineOption mqtt(
        QStringLiteral("mqtt"),
        tr("Fernsteuerung über MQTT mit diesem Broker, für diesen Lauf: "
           "mqtt://[BENUTZER@]RECHNER[:PORT] oder mqtts://[BENUTZER@]RECHNER[:PORT] "
           "(TLS). Ohne Port 1883, mit TLS 8883. Ein Passwort gehört nicht in die "
           "Adresse, sondern in die Passwortdatei."),
        QStringLiteral("URL"));
    const QCommandLineOption mqttNode(
        QStringLiteral("mqtt-node"),
        tr("Knotenname für MQTT in diesem Lauf, Teil jedes Topics "
           "velumat/NAME/… (Buchstaben ohne Umlaute, Ziffern, _ und -; "
           "voreingestellt ist der Rechnername)."),
        tr("NAME"));
    const QCommandLineOption mqttPasswordFile(
        QStringLiteral("mqtt-password-file"),
        tr("Datei mit dem Passwort des MQTT-Benutzers in der ersten Zeile, für "
           "diesen Lauf; sie darf nur für ihren Besitzer lesbar sein (chmod 600)."),
        tr("DATEI"));
    const QCommandLineOption mqttCa(
        QStringLiteral("mqtt-ca"),
        tr("CA-Datei, gegen die das Zertifikat des Brokers bei mqtts:// geprüft "
           "wird, für diesen Lauf (sonst die Stammzertifikate des Systems)."),
        tr("DATEI"));
    // An option must be added here before the parser knows it; one that is declared above but left
    // out would be reported as unknown. The order is also that of the help text.
    parser.addOptions({common.help, common.version, port, defaults, common.timeControl,
                       common.autoControl, listPorts, mqtt, mqttNode, mqttPasswordFile, mqttCa,
                       common.language});
    parser.addPositionalArgument(tr("ZEITPLAN.zct"),
                                 tr("Zeitplandatei, die beim Start geöffnet wird wie mit »Datei« / "
                                    "»Öffnen«."),
                                 tr("[ZEITPLAN.zct]"));

    // parse() only reports a failure, where process() would print the message and end the program
    // itself.
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    // Help and version are answered before any value is checked, so --help still works beside a
    // wrong --port. An unknown option has already failed above.
    if (parser.isSet(common.help))
        return showText(parser.helpText());
    if (parser.isSet(common.version))
        return showText(QStringLiteral("%1 %2\n%3")
                            .arg(programName, QStringLiteral(VELUMAT_VERSION), licenceText()));

    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return usageError(
            tr("Nur eine Zeitplandatei kann angegeben werden, nicht %1.").arg(files.size()));
    // For a repeated option value() gives only the last one, so "--port 378 --port 3BC" would
    // silently use 3BC. Plain switches are not in the list, since repeating them changes nothing.
    for (const QCommandLineOption* once : {&port, &mqtt, &mqttNode, &mqttPasswordFile, &mqttCa})
        if (parser.values(*once).size() > 1)
            return usageError(
                tr("--%1 kann nur einmal angegeben werden.").arg(once->names().constFirst()));

    // An empty argument, as a shell passes for "", still counts as a positional one and would
    // otherwise be taken for a file name.
    if (!files.isEmpty() && files.first().isEmpty())
        return usageError(tr("Der Name der Zeitplandatei ist leer."));

    Result result;
    if (const QString problem = common.takeLanguage(parser, result.options.language);
        !problem.isEmpty())
        return usageError(problem);
    if (parser.isSet(port)) {
        const QString text = parser.value(port);
        // A port can fail in three ways, each with its own message: a BoardAddressError carries
        // its own explanation, an empty result means the text is no address at all, and refusal()
        // names why an address that could be read is still not accepted.
        try {
            result.options.port = OutputAddress::fromCommandLine(text);
        } catch (const BoardAddressError& error) {
            return usageError(QStringLiteral("--port %1").arg(error.message()));
        }
        if (!result.options.port)
            return usageError(tr("»%1« ist keine Portadresse: erwartet werden "
                                 "1 bis 4 hexadezimale Ziffern wie 378, 3BC oder "
                                 "D010, oder eine Relaiskarte wie hid:ABCDE, "
                                 "ftdi:SERIENNUMMER, lcus:/dev/ttyUSB0 oder "
                                 "gpio:gpiochip0:5,6,13.")
                                  .arg(shownText(text)));
        // The full stop is added here, so the text from refusal() must come without one.
        if (const QString refusal = result.options.port->refusal(); !refusal.isEmpty())
            return usageError(QStringLiteral("--port %1.").arg(refusal));
    }
    result.options.defaults = parser.isSet(defaults);
    // Made absolute now, as a file dialog would give it: the current folder may change.
    if (!files.isEmpty())
        result.options.scheduleFile = QFileInfo(files.first()).absoluteFilePath();
    result.options.timeControl = parser.isSet(common.timeControl);
    result.options.autoControl = parser.isSet(common.autoControl);
    result.options.listPorts = parser.isSet(listPorts);
    // The braces build a RemoteOptions in the order of its fields: url, node, passwordFile,
    // caFile. All four have the same type, so a swapped pair would compile and check the wrong
    // option.
    if (const QString problem =
            takeRemoteOptions(parser, {mqtt, mqttNode, mqttPasswordFile, mqttCa}, result.options);
        !problem.isEmpty())
        return usageError(problem);
    return result;
}
