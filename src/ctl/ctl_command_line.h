#pragma once

#include "command_line_parts.h"
#include "ctl_request.h"

#include <QCoreApplication>
#include <QStringList>

// velumatctl's command line: a command word with its arguments and the options. The command
// words are the same in every language; a line that cannot be used sends nothing.
class CtlCommandLine {
    Q_DECLARE_TR_FUNCTIONS(CtlCommandLine)

public:
    using Outcome = CommandLineOutcome;
    using Result = CommandLineResult<CtlRequest>;

    // arguments include the program's name first, as QCoreApplication::arguments() gives.
    static Result parse(const QStringList& arguments);
};
