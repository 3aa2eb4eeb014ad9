#include "address_lock.h"
#include "application_setup.h"
#include "command_line.h"
#include "display_required.h"
#include "end_signals.h"
#include "error_box.h"
#include "file_port_device.h"
#include "ignored_options.h"
#include "language.h"
#include "main_window.h"
#include "mosquitto_link.h"
#include "port_discovery.h"
#include "port_held.h"
#include "port_listing.h"
#include "program.h"
#include "program_services.h"
#include "qt_password_prompt.h"
#include "settings_store.h"
#include "system_port_device.h"

#include <QApplication>
#include <QLocale>
#include <QSysInfo>
#include <QTextStream>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <unistd.h>
#include <variant>

namespace {

// The start address is driven by another running Velumat.
constexpr int exitPortHeld = 3;
// Options this run could only ignore, as for the command line's usage errors.
constexpr int exitUsage = 2;

// Started with standard input, output or error closed, the program would give that number to
// the first file it opens (a port lock, the end signals' pipe), and a library that writes to or
// closes a standard descriptor would hit that file. /dev/null keeps the three numbers taken.
void occupyStandardDescriptors()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
        // open() takes the lowest free number: this one.
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF && ::open("/dev/null", O_RDWR) < 0)
            return;
}

// VELUMAT_PORT_DEVICE=PATH sends every port write into that file (a simulated port);
// otherwise the machine's own port is used.
std::unique_ptr<PortDevice> makePortDevice(const QString& simulated)
{
    if (!simulated.isEmpty())
        return std::make_unique<FilePortDevice>(simulated);
    return std::make_unique<SystemPortDevice>();
}

// Reads the command line before any window or display is needed: --help, --version and
// errors answer on the terminal alone, in the language chosen for the run, which is kept in
// TRANSLATIONS for the windows. Returns the options to start with, or the exit code.
std::variant<StartOptions, int> readCommandLine(int& argc, char* argv[],
                                                std::optional<Translations>& translations)
{
    const QCoreApplication core(argc, argv);
    translations.emplace(
        Language::forRun(QCoreApplication::arguments(), QLocale::system().uiLanguages()));
    translations->install();
    const CommandLine::Result parsed = CommandLine::parse(QCoreApplication::arguments());
    switch (parsed.outcome) {
    case CommandLine::Outcome::Start:
        return parsed.options;
    case CommandLine::Outcome::ShowText:
        std::fputs(qPrintable(parsed.text), stdout);
        break;
    case CommandLine::Outcome::UsageError:
        std::fputs(qPrintable(parsed.text), stderr);
        break;
    }
    return parsed.exitCode;
}

// Tells that the start address is held, on standard error and in one box, and gives the exit
// status. Nothing has been written to the port.
int endOnHeldPort(const PortHeld& held, Prompts& prompts)
{
    // A logout or Ctrl+C while the box waits ends it as its OK would.
    const EndSignals endSignals;
    QObject::connect(&endSignals, &EndSignals::endRequested, &endSignals,
                     [] { QCoreApplication::exit(exitPortHeld); });
    std::fprintf(stderr, "velumat: %s\n", qPrintable(ErrorBox::boxText(held.message())));
    std::fflush(stderr);
    prompts.showError(ErrorBox::applicationTitle(QCoreApplication::applicationFilePath()),
                      ErrorBox::boxText(held.message()));
    return exitPortHeld;
}

} // namespace

int main(int argc, char* argv[])
{
    occupyStandardDescriptors();
    // Outlives both application objects: each installs it in turn.
    std::optional<Translations> translations;
    const std::variant<StartOptions, int> commandLine = readCommandLine(argc, argv, translations);
    if (const int* exitCode = std::get_if<int>(&commandLine))
        return *exitCode;
    const StartOptions& options = std::get<StartOptions>(commandLine);
    // Before any application object: the list needs neither a window nor a display.
    const QString simulatedPort = qEnvironmentVariable("VELUMAT_PORT_DEVICE");
    const PortDiscovery discovery(simulatedPort);
    // Released when main ends, after every window: normally, on a signal and on an error.
    AddressLock lock(simulatedPort);
    if (options.listPorts) {
        // A core application only for the texts' language: the list needs no display.
        const QCoreApplication core(argc, argv);
        translations->install();
        QTextStream out(stdout);
        return printPortList(discovery, lock, out);
    }

    std::optional<DisplayRequired> displayRequired(std::in_place, *translations);
    QApplication app(argc, argv);
    displayRequired.reset();
    setUpApplication(*translations);

    ProgramServices services(Language::cueFolder(translations->language()));
    const std::unique_ptr<PortDevice> device = makePortDevice(simulatedPort);

    SettingsStore settings(SettingsStore::defaultFileName());
    // Outlives the program: its destructor lets the last messages of the orderly end go out.
    MosquittoLink mqttLink;
    QtPasswordPrompt passwordPrompt;
    const RemoteServices remote{mqttLink, passwordPrompt,
                                RemoteInstance::ofThisProcess(QSysInfo::machineHostName()),
                                &RemoteControl::writeToStandardError};

    std::unique_ptr<Program> created;
    try {
        created = std::make_unique<Program>(services.services(), *device, discovery, lock, remote,
                                            &settings, options);
    } catch (const PortHeld& held) {
        return endOnHeldPort(held, services.services().prompts);
    } catch (const IgnoredOptions& ignored) {
        std::fputs(qPrintable(CommandLine::usageText(ignored.message())), stderr);
        return exitUsage;
    }
    Program& program = *created;
    // Logout, shutdown and Ctrl+C end the program as its close box does: no question, the
    // outputs kept, the settings written. Leaving every event loop ends a modal window or box
    // that is open too. Until here they end it at once, as nothing is set yet.
    const EndSignals endSignals;
    QObject::connect(&endSignals, &EndSignals::endRequested, &app, [&program] {
        program.Form1().close();
        QCoreApplication::exit(0);
    });
    program.showMainWindow();
    program.startRequestedControls();
    return QApplication::exec();
}
