#pragma once

#include "service_options.h"

#include <QString>
#include <QStringList>

// The service's command line. Parsing needs an application object (for the program's name)
// but nothing else.
class ServiceCommandLine {
public:
    enum class Outcome {
        Start,      // start the service with options
        ShowText,   // print text on standard output and exit with 0 (--help, --version)
        UsageError, // print text on standard error and exit with 2
    };

    struct Result {
        Outcome outcome = Outcome::Start;
        ServiceOptions options;
        QString text;
        int exitCode = 0;
    };

    // arguments include the program's name first, as QCoreApplication::arguments() gives.
    static Result parse(const QStringList& arguments);
};
