#pragma once

#include "output_address.h"

#include <QString>
#include <optional>

// How this run starts, as the command line asks.
struct StartOptions {
    // --port: a port address as if typed in "Port Einstellungen" and confirmed.
    std::optional<OutputAddress> port;
    // --defaults: start from the design defaults, not from what is remembered.
    bool defaults = false;
    // The schedule file to open at start, as "Öffnen" would; empty for none.
    QString scheduleFile;
    // --time-control and --auto-control: tick the mode switches once start-up is complete.
    bool timeControl = false;
    bool autoControl = false;
    // --list-ports: list the machine's parallel ports instead of starting.
    bool listPorts = false;
};
