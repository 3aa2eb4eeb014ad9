#pragma once

#include "command_line_parts.h"
#include "start_options.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// The program's command line: English option names as usual on Linux, descriptions in the
// program's language. Parsing needs an application object (for the program's
// name and Qt's translated texts) but no display.
class CommandLine {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)

public:
    using Outcome = CommandLineOutcome;
    using Result = CommandLineResult<StartOptions>;

    // arguments include the program's name first, as QCoreApplication::arguments() gives.
    static Result parse(const QStringList& arguments);
    // What a usage error puts on standard error: the message and where the options are
    // explained.
    static QString usageText(const QString& message);
};
