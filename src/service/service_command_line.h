#pragma once

#include "command_line_parts.h"
#include "service_options.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// The service's command line. Parsing needs an application object (for the program's name)
// but nothing else.
class ServiceCommandLine {
    Q_DECLARE_TR_FUNCTIONS(ServiceCommandLine)

public:
    using Outcome = CommandLineOutcome;
    using Result = CommandLineResult<ServiceOptions>;

    // arguments include the program's name first, as QCoreApplication::arguments() gives.
    static Result parse(const QStringList& arguments);
};
