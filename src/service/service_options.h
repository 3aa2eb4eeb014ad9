#pragma once

#include <QString>

// How the service starts, as its command line asks.
struct ServiceOptions {
    // --config: the configuration file; empty for the usual one (ServiceConfig::defaultFile()).
    QString configFile;
    // --check-config: read the file, say what would run, and end without touching the port.
    bool checkOnly = false;
    // --time-control and --auto-control: switch the mode on after the start, whatever the
    // file says.
    bool timeControl = false;
    bool autoControl = false;
    // --language: "de" or "en", the language of the texts for this run; empty when not given.
    QString language;
};
