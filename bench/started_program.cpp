#include "started_program.h"

#include "event_loop_wait.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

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
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QFileInfo(start.program).absolutePath());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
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
