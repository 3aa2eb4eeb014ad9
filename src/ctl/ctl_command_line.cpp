/*
 * Turns the words typed after the program's name into a CtlRequest, or into a text to show or a
 * usage error. The options are handled first: help and version return at once, then the language
 * and --json are taken into the request. The first remaining word picks the command, and each
 * group of commands checks its own arguments before the filled request is returned. Every check
 * that fails returns a usage error in place of the request, so a line is taken whole or not at
 * all.
 */
#include "ctl_command_line.h"

#include "output_count.h"
#include "shown_text.h"

#include <QCommandLineParser>
#include <algorithm>
#include <optional>

namespace {

const QString programName = QStringLiteral("velumatctl");

CtlCommandLine::Result usageError(const QString& message)
{
    return CtlCommandLine::Result::usageError(programName, message);
}

// "on" or "off", the only words a switch takes.
std::optional<bool> onOrOff(const QString& word)
{
    if (word == QLatin1String("on"))
        return true;
    if (word == QLatin1String("off"))
        return false;
    // The comparison minds the case, so "On" ends here too.
    return std::nullopt;
}

// An output's number as typed: digits only, 1 to outputCount.
std::optional<int> outputNumber(const QString& text)
{
    // Checking for digits first keeps out forms toInt() would accept, such as "+1", and two
    // characters at most cannot overflow. "08" passes and gives 8.
    if (text.isEmpty() || text.size() > 2 ||
        !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    const int number = text.toInt();
    if (number < 1 || number > outputCount)
        return std::nullopt;
    return number;
}

} // namespace

// main() calls this a second time once Qt's own translations are installed, so the parser and its
// texts are built anew on each call and nothing is kept between calls.
CtlCommandLine::Result CtlCommandLine::parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    //: The list of commands in --help. The command words stay in English in every language.
    parser.setApplicationDescription(
        tr("velumatctl zeigt und schaltet den laufenden Dienst velumatd über den Systembus.\n"
           "\n"
           "Befehle:\n"
           "  status               die Anschlüsse, die Betriebsarten, die Adresse, MQTT und die\n"
           "                       nächsten Schaltzeiten (ohne Befehl ebenso)\n"
           "  on N [N …]           schaltet die Anschlüsse N (1 bis 8) ein\n"
           "  off N [N …]          schaltet sie aus\n"
           "  toggle N [N …]       schaltet sie um\n"
           "  all on|off           schaltet alle Anschlüsse ein oder aus\n"
           "  time-control on|off  schaltet die »Zeitsteuerung« ein oder aus\n"
           "  auto-control on|off  schaltet die »Automatischesteuerung« ein oder aus\n"
           "  watch                eine Zeile je Änderung, bis Strg+C\n"
           "\n"
           "Schalten dürfen root und die Mitglieder der Gruppe velumat.\n"
           "Exit-Status: 0 erledigt, 1 velumatd läuft nicht oder ist nicht zu erreichen,\n"
           "2 Aufruf fehlerhaft, 4 abgelehnt."));
    const CommonOptions common;
    const QCommandLineOption json(QStringLiteral("json"),
                                  tr("Gibt den Status als JSON aus, für Skripte."));
    parser.addOptions({common.help, common.version, json, common.language});
    //: The name of the command in the first line of --help.
    parser.addPositionalArgument(tr("befehl"), tr("Was zu tun ist, siehe oben."),
                                 tr("[befehl [argumente …]]"));

    // parse() reports a bad option through its return value, where process() would print the error
    // and end the program itself.
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    // Help and version are answered before the command and the language are looked at, so they
    // work beside a wrong command word; help wins when both are given.
    if (parser.isSet(common.help))
        return Result::showText(parser.helpText());
    if (parser.isSet(common.version))
        return Result::showText(versionText(programName, QStringLiteral(VELUMAT_VERSION)));

    Result result;
    // A reference into result: what is set on request below is what the returns of result hand
    // out.
    CtlRequest& request = result.options;
    if (const QString problem = common.takeLanguage(parser, request.language); !problem.isEmpty())
        return usageError(problem);
    QStringList words = parser.positionalArguments();
    // takeFirst() removes the command, so from here on words holds just its arguments.
    const QString command = words.isEmpty() ? QStringLiteral("status") : words.takeFirst();
    request.json = parser.isSet(json);
    // Tested after the default command is filled in, so --json alone is accepted as a JSON status.
    if (request.json && command != QLatin1String("status"))
        return usageError(tr("--json gilt nur für »status«."));
    // allowed is the number of arguments the command takes; the message quotes what follows them.
    // For "all on off now" it is 1 and the quoted text is "off now".
    const auto tooMany = [&words](qsizetype allowed) {
        return usageError(
            tr("Zu viele Argumente: »%1«.").arg(shownText(words.mid(allowed).join(u' '))));
    };

    using Action = CtlRequest::Action;
    if (command == QLatin1String("status") || command == QLatin1String("watch")) {
        request.action = command == QLatin1String("status") ? Action::Status : Action::Watch;
        if (!words.isEmpty())
            return tooMany(0);
        return result;
    }
    if (command == QLatin1String("on") || command == QLatin1String("off") ||
        command == QLatin1String("toggle")) {
        request.action = command == QLatin1String("on")    ? Action::On
                         : command == QLatin1String("off") ? Action::Off
                                                           : Action::Toggle;
        if (words.isEmpty())
            return usageError(tr("»%1« braucht die Nummer eines Anschlusses, 1 bis %2.")
                                  .arg(command)
                                  .arg(outputCount));
        // One bad number gives up the whole line: "on 1 9" switches nothing, not even output 1.
        // Repeated numbers are kept, so "toggle 3 3" asks for two toggles of output 3.
        for (const QString& word : words) {
            const std::optional<int> output = outputNumber(word);
            if (!output)
                return usageError(tr("»%1« ist kein Anschluss: Die Anschlüsse sind 1 bis %2.")
                                      .arg(shownText(word))
                                      .arg(outputCount));
            request.outputs << *output;
        }
        return result;
    }
    if (command == QLatin1String("all") || command == QLatin1String("time-control") ||
        command == QLatin1String("auto-control")) {
        request.action = command == QLatin1String("all")            ? Action::All
                         : command == QLatin1String("time-control") ? Action::TimeControl
                                                                    : Action::AutoControl;
        // A missing word and a wrong one both end up as no value and share one message. This comes
        // before the count, so "all up down" is told about on and off, not about too many
        // arguments.
        const std::optional<bool> on = words.isEmpty() ? std::nullopt : onOrOff(words.constFirst());
        if (!on)
            return usageError(tr("»%1« braucht »on« oder »off«.").arg(command));
        if (words.size() > 1)
            return tooMany(1);
        request.on = *on;
        return result;
    }
    return usageError(tr("Unbekannter Befehl »%1«.").arg(shownText(command)));
}
