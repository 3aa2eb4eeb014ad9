#include "idle_cost.h"

#include "event_loop_wait.h"
#include "process_turns.h"
#include "statistics.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <array>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

constexpr int startTimeoutMs = 15000;
// Start-up (loading Qt, building the windows) is not idling; it is left out of the figure.
constexpr int settleMs = 1000;
// The programs take turns, each running alone while it is measured, so that all see the same
// machine: load that comes and goes during the run weighs on all alike.
constexpr int rounds = 8;
constexpr int sliceMs = 2000;
// The peak resident memory in kB, VmHWM of /proc/<pid>/status.
std::optional<qint64> peakMemoryKb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return std::nullopt;
}

// Starts the program with its simulated port in portFile and waits for its first write.
bool start(QProcess& process, const QString& program, const QStringList& arguments,
           const QString& portFile)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("VELUMAT_PORT_DEVICE"), portFile);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QFileInfo(program).absolutePath());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted(startTimeoutMs)) {
        std::printf("(c) idle program: %s did not start: %s\n", qPrintable(program),
                    qPrintable(process.errorString()));
        return false;
    }
    // The port file appears with the first write: for Velumat when the main window clears
    // the port, as it is built.
    if (!runEventLoopUntil([&] { return QFile::exists(portFile); }, startTimeoutMs)) {
        std::printf("(c) idle program: %s wrote nothing within %d s\n", qPrintable(program),
                    startTimeoutMs / 1000);
        return false;
    }
    return true;
}

// Lets the stopped process run alone for a slice; returns the share of one core it used, in
// per cent, or nothing when its CPU time cannot be read.
std::optional<double> measureSlice(const QProcess& process)
{
    const std::optional<ProcessTurns::Turn> turn = ProcessTurns::measureTurn(process, sliceMs);
    if (!turn)
        return std::nullopt;
    return 100.0 * turn->used.cpuNs / turn->wallNs;
}

// Prints one line for numerator / denominator: the ratio of their means over the run, and the
// median and range of the ratios of the rounds, each round's two slices taken alike.
void printRatio(const char* label, const std::vector<double>& numerator,
                const std::vector<double>& denominator, const char* goal, const char* meaning)
{
    std::vector<double> perRound;
    for (std::size_t round = 0; round < numerator.size(); ++round)
        perRound.push_back(numerator[round] / denominator[round]);
    std::printf("    %-22s %8.2f x    %s[median of the rounds %.2f, range %.2f-%.2f]%s\n", label,
                mean(numerator) / mean(denominator), goal, median(perRound), minimum(perRound),
                maximum(perRound), meaning);
}

} // namespace

void benchIdleCost(const QString& dir)
{
    // Velumat, the least a Qt program on the same event loop can do for the refresh cycle, and
    // the least any program can do for it.
    struct Measured {
        QString program;
        QString portFile;
        QStringList arguments;
        QProcess process;
        std::vector<double> percent;
    };
    std::array<Measured, 3> measured;
    Measured& velumat = measured[0];
    Measured& qtLoop = measured[1];
    Measured& bare = measured[2];
    velumat.program = QStringLiteral(VELUMAT_PROGRAM);
    velumat.portFile = dir + QStringLiteral("/port-idle");
    qtLoop.program = QStringLiteral(VELUMAT_BARE_QT_LOOP);
    qtLoop.portFile = dir + QStringLiteral("/port-qt");
    qtLoop.arguments = {qtLoop.portFile};
    bare.program = QStringLiteral(VELUMAT_BARE_LOOP);
    bare.portFile = dir + QStringLiteral("/port-bare");
    bare.arguments = {bare.portFile};

    const auto finish = [&] {
        for (Measured& each : measured)
            ProcessTurns::end(each.process);
    };
    for (Measured& each : measured) {
        if (!start(each.process, each.program, each.arguments, each.portFile)) {
            finish();
            return;
        }
        runEventLoopFor(settleMs);
        ::kill(pid_t(each.process.processId()), SIGSTOP);
    }

    for (int round = 0; round < rounds; ++round) {
        for (Measured& each : measured) {
            const std::optional<double> percent = measureSlice(each.process);
            if (!percent || *percent <= 0) {
                std::printf("(c) idle program: a program ended early or /proc could not be "
                            "read\n");
                finish();
                return;
            }
            each.percent.push_back(*percent);
        }
    }
    const std::optional<qint64> peakKb = peakMemoryKb(velumat.process.processId());
    finish();

    std::printf("(c) idle CPU               %8.2f %%    goal < 1 %% of one core  [%d slices of "
                "%.1f s, taking turns with the two loops below]\n",
                mean(velumat.percent), rounds, sliceMs / 1000.0);
    std::printf("    bare loop CPU          %8.2f %%    [clock_nanosleep to the next 10 ms, pwrite "
                "of one byte at 888]\n",
                mean(bare.percent));
    std::printf("    bare Qt loop CPU       %8.2f %%    [the same pwrite from a 10 ms timerfd on "
                "Qt's glib event loop]\n",
                mean(qtLoop.percent));
    printRatio("idle CPU / bare loop", velumat.percent, bare.percent, "goal <= 1.4 x  ", "");
    printRatio("bare Qt loop / bare", qtLoop.percent, bare.percent, "",
               ": the event loop's own price");
    printRatio("idle CPU / bare Qt", velumat.percent, qtLoop.percent, "", ": Velumat's own part");
    if (peakKb)
        std::printf("    peak memory (VmHWM)    %8.1f MB   goal < 80 MB\n",
                    double(*peakKb) * 1024.0 / 1e6);
}
