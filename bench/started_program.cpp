/*
 * Starts the measured programs as child processes in an adjusted environment and waits until they
 * are ready. velumatdStart writes a configuration and fills in a ProgramStart; startProgram
 * launches it and returns a message on failure, or nothing on success. journalErrors later
 * searches the program's standard error, kept in the journal file, for reported errors.
 */
#include "started_program.h"

#include "event_loop_wait.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

// Applies twice, to the launch and then to getting ready, so a start can take up to 30 s before it
// is given up.
constexpr int startTimeoutMs = 15000;

} // namespace

std::optional<QString> startProgram(QProcess& process, const ProgramStart& start,
                                    std::function<bool()> ready)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("VELUMAT_PORT_DEVICE"), start.portFile);
    if (!start.configHome.isEmpty())
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), start.configHome);
    // A service measured here is no service of systemd's, even when the benchmark runs in one.
    environment.remove(QStringLiteral("NOTIFY_SOCKET"));
    environment.remove(QStringLiteral("WATCHDOG_USEC"));
    // Without a bus address the program gets a socket path derived from its port file, which keeps
    // it off the machine's own system bus.
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                       start.busAddress.isEmpty()
                           ? QStringLiteral("unix:path=%1.no-bus").arg(start.portFile)
                           : start.busAddress);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QFileInfo(start.program).absolutePath());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(start.journalFile.isEmpty() ? QProcess::nullDevice()
                                                             : start.journalFile);
    process.start(start.program, start.arguments);
    if (!process.waitForStarted(startTimeoutMs))
        return QStringLiteral("%1 did not start: %2").arg(start.program, process.errorString());
    if (!ready) {
        const QString portFile = start.portFile;
        ready = [portFile] { return QFile::exists(portFile); };
    }
    // A program that ends at once (a configuration it refuses) is not waited for.
    runEventLoopUntil([&] { return ready() || process.state() == QProcess::NotRunning; },
                      startTimeoutMs);
    // Asked again because the wait also ends by timeout or exit; a program that got ready and then
    // ended counts as started.
    if (ready())
        return std::nullopt;
    if (process.state() == QProcess::NotRunning)
        return QStringLiteral("%1 ended at once, exit status %2")
            .arg(start.program)
            .arg(process.exitCode());
    return QStringLiteral("%1 was not ready within %2 s")
        .arg(start.program)
        .arg(startTimeoutMs / 1000);
}

std::optional<ProgramStart> velumatdStart(const QString& dir, const QString& name,
                                          const QByteArray& config)
{
    const QString prefix = dir + u'/' + name;
    QFile file(prefix + QStringLiteral(".conf"));
    // A short write counts as failure. The file is closed, and its buffer written out, when it
    // goes out of scope on return, before a caller can start the program.
    if (!file.open(QIODevice::WriteOnly) || file.write(config) != config.size())
        return std::nullopt;
    ProgramStart start(QStringLiteral(VELUMATD_PROGRAM),
                       {QStringLiteral("--config"), file.fileName()},
                       prefix + QStringLiteral(".port"));
    start.configHome = prefix + QStringLiteral(".config");
    start.journalFile = prefix + QStringLiteral(".journal");
    return start;
}

QStringList journalErrors(const ProgramStart& start)
{
    QFile journal(start.journalFile);
    // An unset or unreadable journal gives the same empty list as one without errors.
    if (start.journalFile.isEmpty() || !journal.open(QIODevice::ReadOnly))
        return {};
    QStringList errors;
    for (const QByteArray& line : journal.readAll().split('\n'))
        if (line.startsWith("<3>"))
            errors << QString::fromUtf8(line);
    return errors;
}
