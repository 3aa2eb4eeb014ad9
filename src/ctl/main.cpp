#include "ctl_command_line.h"
#include "ctl_program.h"
#include "language.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QLocale>
#include <cstdio>
#include <cstdlib>
#include <optional>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velumatctl"));
    const QStringList arguments = QCoreApplication::arguments();
    const QString language = Language::forRun(arguments, QLocale::system().uiLanguages());
    // Qt's own texts are only shown with --help and a usage error; loading them takes a part
    // of a millisecond that every call would pay.
    Translations translations(language, Translations::QtTexts::Without);
    translations.install();

    CtlCommandLine::Result parsed = CtlCommandLine::parse(arguments);
    std::optional<Translations> withQt;
    if (parsed.outcome != CtlCommandLine::Outcome::Start) {
        withQt.emplace(language);
        withQt->install();
        parsed = CtlCommandLine::parse(arguments);
        std::fputs(qPrintable(parsed.text),
                   parsed.outcome == CtlCommandLine::Outcome::ShowText ? stdout : stderr);
        return parsed.exitCode;
    }
    CtlProgram program(QDBusConnection::systemBus());
    const int exitCode = program.run(parsed.options);
    // Everything is said and every call answered. Qt D-Bus's own thread may still be reading a
    // message of the bus (its greeting) while the process's types are torn down after main(),
    // and then warns on standard error; the program ends here instead, as it is.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(exitCode);
}
