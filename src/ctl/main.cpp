#include "ctl_command_line.h"
#include "ctl_program.h"
#include "language.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QLocale>
#include <cstdio>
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
    return program.run(parsed.options);
}
