#include "ctl_command_line.h"
#include "ctl_program.h"
#include "language.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QLocale>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velumatctl"));
    Translations translations(
        Language::forRun(QCoreApplication::arguments(), QLocale::system().uiLanguages()));
    translations.install();

    const CtlCommandLine::Result parsed = CtlCommandLine::parse(QCoreApplication::arguments());
    if (parsed.outcome != CtlCommandLine::Outcome::Start) {
        std::fputs(qPrintable(parsed.text),
                   parsed.outcome == CtlCommandLine::Outcome::ShowText ? stdout : stderr);
        return parsed.exitCode;
    }
    CtlProgram program(QDBusConnection::systemBus());
    return program.run(parsed.options);
}
