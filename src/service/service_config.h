#pragma once

#include "exit_choice.h"
#include "output_address.h"
#include "remote_settings.h"
#include "settings.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <variant>

// What the service runs, read from its configuration file: the file the window program writes
// (the port address, the refresh interval, the rows of automatic control and the time switch,
// remote control), and the keys only the service reads (the modes at its start and what
// becomes of the outputs when it stops).
struct ServiceConfig {
    QString fileName;
    // Every value of the file, for the engine to restore its rows from.
    Settings values;
    OutputAddress address = OutputAddress::defaultAddress();
    bool timeControl = false;
    bool autoControl = false;
    ExitChoice onStop = ExitChoice::KeepOutputs;
    RemoteSettings remote;

    // The file of a service the system started: $CONFIGURATION_DIRECTORY/velumat.conf as the
    // unit sets it up, /etc/velumat/velumat.conf for root otherwise; the user's own file (the
    // one the window program writes) for anyone else.
    static QString defaultFile();

    // Reads the file: the configuration, or why it cannot be used (a missing or unreadable
    // file, a section or key it does not know, a value that is not what its key needs).
    // hostName names the remote node where the file names none; locale is the one of the
    // service's clock.
    static std::variant<ServiceConfig, QString>
    read(const QString& fileName, const QString& hostName, const QLocale& locale);

    // What the service would run from now on, in lines for a person to read: each selected row
    // by its output, a time-switch row with its next start and end; the clock shows its times
    // and dates in locale's formats.
    QString description(const QLocale& locale, const QDateTime& now) const;
};
