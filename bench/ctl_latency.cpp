/*
 * Starts a private bus and the service on it, then goes through rounds in which four programs run
 * to their end one after another: /bin/true, the bare D-Bus client, a status call and a switch
 * command. The service must be up before the first round, and the client programs find the bus
 * through their environment. A round is recorded only when all four runs succeed, so the four
 * series keep the same length. The service is ended before its journal is searched for errors.
 */
#include "ctl_latency.h"

#include "process_turns.h"
#include "started_program.h"
#include "statistics.h"
#include "test_bus.h"
#include "wall_clock.h"

#include <QFile>
#include <QProcess>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

constexpr int runs = 100;
constexpr int runTimeoutMs = 10000;
constexpr qint64 portOffset = 0x378;
constexpr char outputThree = 0x04;

const char* const label = "(i) velumatctl";

// One start of a program to its end, in ms; nothing when it failed or did not end in time.
std::optional<double> timedRun(const QString& program, const QStringList& arguments,
                               const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    // Output goes to the null device, so that reading pipes is no part of the measured time and
    // nothing mixes with the printed figures.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    const WallClock::time_point start = WallClock::now();
    process.start(program, arguments);
    // waitForFinished is false for a failed start as well as for a timeout. The exit code means
    // something only after a normal exit, so the exit status is asked first. A process still
    // running on return is killed by QProcess's destructor.
    if (!process.waitForFinished(runTimeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return msBetween(start, WallClock::now());
}

char portByte(const QString& portFile)
{
    QFile file(portFile);
    char byte = 0;
    // The -1 for a file that cannot be read or ends before the offset equals neither 0 nor
    // outputThree, so the caller counts it as not written.
    if (!file.open(QIODevice::ReadOnly) || !file.seek(portOffset) || !file.getChar(&byte))
        return -1;
    return byte;
}

} // namespace

void benchCtlLatency(const QString& dir)
{
    if (!QFile::exists(TestBus::program())) {
        std::printf("%s: skipped, %s is missing (package dbus-daemon)\n", label,
                    qPrintable(TestBus::program()));
        return;
    }
    TestBus bus;
    if (!bus.start()) {
        std::printf("%s: the bus did not start: %s\n", label, qPrintable(bus.log()));
        return;
    }
    std::optional<ProgramStart> start =
        velumatdStart(dir, QStringLiteral("service-bus"), "[Port]\nRefreshInterval=86400000\n");
    QProcess service;
    // Holds the message for the case that velumatdStart returned nothing; otherwise startProgram's
    // result replaces it and is empty on success. Past the check below, start is therefore set.
    std::optional<QString> problem =
        QStringLiteral("the configuration file could not be written to %1").arg(dir);
    if (start) {
        start->busAddress = bus.address();
        const QString journal = start->journalFile;
        // It says it runs once it is on the bus.
        problem = startProgram(service, *start, [&journal] {
            // Opened anew on each call, so that lines written since the last look are found.
            QFile file(journal);
            return file.open(QIODevice::ReadOnly) && file.readAll().contains("läuft mit");
        });
    }
    if (problem) {
        std::printf("%s: %s\n", label, qPrintable(*problem));
        ProcessTurns::end(service);
        return;
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only this copy for the started programs is changed; the benchmark's own environment stays as
    // it was.
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), bus.address());
    const QString ctl = QStringLiteral(VELUMATCTL_PROGRAM);
    std::vector<double> bare;
    std::vector<double> bareClient;
    std::vector<double> status;
    std::vector<double> switching;
    int written = 0;
    for (int i = 0; i < runs; ++i) {
        // Round 0 switches on, round 1 off, and so on, so each switch has to change the byte and
        // the one left by the round before cannot pass for a new write.
        const bool on = i % 2 == 0;
        // The four run back to back within a round, so that load that comes and goes on the
        // machine weighs on all of them.
        const std::optional<double> bareMs = timedRun(QStringLiteral("/bin/true"), {}, environment);
        const std::optional<double> bareClientMs =
            timedRun(QStringLiteral(VELUMAT_BARE_DBUS_CALL), {}, environment);
        const std::optional<double> statusMs =
            timedRun(ctl, {QStringLiteral("status")}, environment);
        const std::optional<double> switchMs =
            timedRun(ctl, {on ? QStringLiteral("on") : QStringLiteral("off"), QStringLiteral("3")},
                     environment);
        if (!bareMs || !bareClientMs || !statusMs || !switchMs) {
            std::printf("%s: run %d failed or did not end within %d s\n", label, i + 1,
                        runTimeoutMs / 1000);
            // The rounds completed so far are kept, and the figures below are made from them.
            break;
        }
        bare.push_back(*bareMs);
        bareClient.push_back(*bareClientMs);
        status.push_back(*statusMs);
        switching.push_back(*switchMs);
        // timedRun has waited for the tool's end, so this reads what the port held by then: 0x04
        // after "on 3", 0 after "off 3".
        if (portByte(start->portFile) == (on ? outputThree : 0))
            ++written;
    }
    ProcessTurns::end(service);

    std::printf("(i) velumatctl status, process start included, median %6.2f ms   goal < 20 ms  "
                "[%zu runs; p90 %.2f ms]\n",
                median(status), status.size(), percentile(status, 0.9));
    std::printf("    velumatctl on 3 / off 3, the same, median       %6.2f ms   goal < 20 ms  "
                "[p90 %.2f ms; the port written when it ended: %d of %zu]\n",
                median(switching), percentile(switching, 0.9), written, switching.size());
    std::printf(
        "    a bare Qt D-Bus client, the same GetAll, median %6.2f ms   [a core application, "
        "the bus and one call: the least a Qt D-Bus client costs here]\n",
        median(bareClient));
    std::printf("    /bin/true started the same way, median         %6.2f ms   [the cost of a "
                "process start alone on this machine now]\n",
                median(bare));
    // Read after the service has ended, so that errors it logged while stopping are included.
    for (const QString& line : journalErrors(*start))
        std::printf("    velumatd reported \"%s\"; the figures above are not valid\n",
                    qPrintable(line));
}
