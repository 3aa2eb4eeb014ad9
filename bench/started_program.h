#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

class QProcess;

// How the benchmark starts a program it measures: as a user would, on a simulated port, with
// its output thrown away, from the program's own folder.
struct ProgramStart {
    ProgramStart(QString program, QStringList arguments, QString portFile)
        : program(std::move(program))
        , arguments(std::move(arguments))
        , portFile(std::move(portFile))
    {
    }

    QString program;
    QStringList arguments;
    // The simulated port's file (VELUMAT_PORT_DEVICE); a relay board's lock is kept beside it.
    QString portFile;
    // When given, the program's XDG_CONFIG_HOME: nothing remembered by the user who runs the
    // benchmark reaches it.
    QString configHome;
    // When given, the file that takes the program's standard error; else it is thrown away.
    QString journalFile;
    // When given, the system bus the program uses (DBUS_SYSTEM_BUS_ADDRESS); else none, and
    // never the machine's own.
    QString busAddress;
};

// Starts the program and runs the event loop until ready() holds, by default until the port
// file appears with the program's first write. Returns why that did not happen, or nothing.
std::optional<QString> startProgram(QProcess& process, const ProgramStart& start,
                                    std::function<bool()> ready = {});

// velumatd on the configuration text config, written to the file name.conf in the folder dir;
// its port file, settings folder, locks and journal are dir/name.*. Nothing when the file
// cannot be written.
std::optional<ProgramStart> velumatdStart(const QString& dir, const QString& name,
                                          const QByteArray& config);

// The error lines ("<3>…") a program wrote to its journal file so far: a measurement of a
// program that reported one is not valid.
QStringList journalErrors(const ProgramStart& start);
