#include "address_lock.h"
#include "application_setup.h"
#include "broker_client.h"
#include "file_port_device.h"
#include "language.h"
#include "mosquitto_link.h"
#include "port_discovery.h"
#include "port_write_counter.h"
#include "program.h"
#include "program_services.h"
#include "qt_password_prompt.h"
#include "run_log.h"
#include "run_prompts.h"
#include "scripted_use.h"
#include "services.h"
#include "test_broker.h"
#include "test_files.h"
#include "watchdog.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <optional>

// Runs the whole program, built as the program's entry point builds it, on a simulated port
// under a script of about a minute of use, then checks how it ended. Where the mosquitto
// package is installed, remote control is used on a broker of the run's own too.
//
//     velumat_scripted_run [seconds]
//
// The port is a file in a temporary folder, or the file VELUMAT_PORT_DEVICE names. Exits with
// 0 when every check passed, 1 when one failed, 2 on a bad argument and 124 when the run took
// more than three times its duration.

namespace {

constexpr int defaultSeconds = 60;
// The fixed steps take about this long; a shorter duration runs just them.
constexpr int scriptedSeconds = 30;
constexpr quint16 dataPort = 0x378;

std::optional<int> durationArgument(const QStringList& arguments)
{
    if (arguments.size() < 2)
        return defaultSeconds;
    bool ok = false;
    const int seconds = arguments.at(1).toInt(&ok);
    if (arguments.size() > 2 || !ok || seconds <= 0 || seconds > 24 * 3600)
        return std::nullopt;
    return seconds;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The script reads the windows' German texts.
    Translations translations(QStringLiteral("de"));
    setUpApplication(translations);

    const std::optional<int> duration = durationArgument(QApplication::arguments());
    if (!duration) {
        std::fprintf(stderr, "usage: velumat_scripted_run [seconds, default %d]\n", defaultSeconds);
        return 2;
    }

    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "velumat_scripted_run: no temporary folder\n");
        return 2;
    }
    const QString scheduleFile = folder.filePath(QStringLiteral("zeitplan.zct"));
    QString portFile = qEnvironmentVariable("VELUMAT_PORT_DEVICE");
    if (portFile.isEmpty()) {
        portFile = folder.filePath(QStringLiteral("port.bin"));
        // All bytes 0xAA, so that the clearing at start shows.
        if (!makePortFile(portFile, char(0xAA))) {
            std::fprintf(stderr, "velumat_scripted_run: cannot create %s\n", qPrintable(portFile));
            return 2;
        }
    } else if (QFileInfo(portFile).exists() && !QFileInfo(portFile).isFile()) {
        // The run overwrites bytes of the port behind the program's back: never on a device.
        std::fprintf(stderr, "velumat_scripted_run: %s is not a plain file\n",
                     qPrintable(portFile));
        return 2;
    }

    // The program would refuse a port another Velumat drives: the run says so plainly.
    AddressLock lock(portFile);
    const OutputAddress port = OutputAddress::defaultAddress();
    if (lock.take(port) == PortLock::Outcome::Held) {
        std::fprintf(stderr, "velumat_scripted_run: %s (%s)\n", qPrintable(lock.refusal(port)),
                     qPrintable(portFile));
        return 2;
    }

    const Watchdog watchdog(std::chrono::seconds(3 * std::max(*duration, scriptedSeconds)));
    RunLog log;
    log.note(QStringLiteral("scripted run of %1 s on the simulated port %2")
                 .arg(*duration)
                 .arg(portFile));

    RunPrompts prompts(scheduleFile);
    ProgramServices real({.prompts = &prompts});
    Services& services = real.services();
    FilePortDevice file(portFile);
    PortWriteCounter device(file);
    // Remote control starts off, as on a machine where it was never set up; the script switches
    // it on where there is a broker.
    std::optional<TestBroker> broker;
    std::optional<BrokerClient> brokerClient;
    if (TestBroker::available()) {
        broker.emplace();
        brokerClient.emplace(QStringLiteral("velumat-scripted-run-client"));
        if (!broker->start() ||
            !brokerClient->watch(broker->port(),
                                 QStringLiteral("velumat/%1/#").arg(ScriptedUse::remoteNode()))) {
            std::fprintf(stderr, "velumat_scripted_run: the mosquitto broker did not start\n");
            return 2;
        }
    }
    MosquittoLink mqttLink;
    QtPasswordPrompt passwordPrompt;
    const RemoteServices remote{mqttLink, passwordPrompt,
                                RemoteInstance::ofThisProcess(QStringLiteral("scripted-run")),
                                &RemoteControl::writeToStandardError};

    int loopExit = -1;
    bool reachedExit = false;
    {
        const PortDiscovery discovery(portFile);
        Program program(services, device, discovery, lock, remote);
        ScriptedUse use(program, services.clock, device, prompts, portFile, scheduleFile, *duration,
                        log, brokerClient ? &*brokerClient : nullptr, broker ? broker->port() : 0);
        program.showMainWindow();
        use.start();
        loopExit = QApplication::exec();
        reachedExit = use.reachedExit();
        log.note(QStringLiteral("event loop ended with %1 after %2 steps, %3 switching rounds, "
                                "%4 message boxes answered")
                     .arg(loopExit)
                     .arg(use.stepsRun())
                     .arg(use.switchingRounds())
                     .arg(use.boxesAnswered()));
    }

    const double seconds = double(log.elapsedMs()) / 1000.0;
    if (loopExit != 0)
        log.fail(QStringLiteral("the event loop ended with %1").arg(loopExit));
    if (!reachedExit)
        log.fail(QStringLiteral("the program ended before the script's exit through "
                                "\"Anschlüsse löschen\""));
    // The orderly end has published the last states and "offline"; the broker has them soon.
    const QString status = QStringLiteral("velumat/%1/status").arg(ScriptedUse::remoteNode());
    if (brokerClient &&
        !QTest::qWaitFor(
            [&] { return brokerClient->on(status).endsWith(QStringLiteral("offline")); }, 10000))
        log.fail(QStringLiteral("the broker did not get \"offline\" at the end, only: %1")
                     .arg(brokerClient->on(status).join(u' ')));
    const int finalByte = byteAt(portFile, dataPort);
    if (finalByte != 0)
        log.fail(QStringLiteral("port 0x378 holds %1 at the end, not 0").arg(finalByte));
    // The refresh cycle writes every 10 ms; a tenth of that survives even a slow checker.
    if (double(device.writes(dataPort)) < 10.0 * seconds)
        log.fail(QStringLiteral("only %1 writes to port 0x378 in %2 s")
                     .arg(device.writes(dataPort))
                     .arg(seconds, 0, 'f', 1));

    std::printf("\n== velumat_scripted_run: %.1f s (%d s asked for)\n", seconds, *duration);
    for (const quint16 port : device.ports()) {
        QString changes;
        for (int bit = 0; bit < 8; ++bit)
            changes += QStringLiteral(" %1:%2").arg(bit + 1).arg(device.bitChanges(port, bit));
        std::printf("port 0x%x: %lld writes, changes per output%s\n", port,
                    static_cast<long long>(device.writes(port)), qPrintable(changes));
    }
    std::printf("schedule file saved %d, opened %d times\n", prompts.saves(), prompts.opens());
    std::printf("port 0x378 at the end: %d\n", finalByte);
    if (log.failures().isEmpty()) {
        std::printf("RESULT: PASS\n");
        return 0;
    }
    std::printf("RESULT: FAIL, %lld failures:\n", static_cast<long long>(log.failures().size()));
    for (const QString& failure : log.failures())
        std::printf("  %s\n", qPrintable(failure));
    return 1;
}
