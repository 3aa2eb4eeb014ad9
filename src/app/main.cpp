#include "application_setup.h"
#include "command_line.h"
#include "end_signals.h"
#include "file_port_device.h"
#include "main_window.h"
#include "port_discovery.h"
#include "port_listing.h"
#include "program.h"
#include "program_services.h"
#include "settings_store.h"
#include "system_port_device.h"

#include <QApplication>
#include <QTextStream>
#include <QTranslator>
#include <cstdio>
#include <memory>
#include <variant>

namespace {

// VELUMAT_PORT_DEVICE=PATH sends every port write into that file (a simulated port);
// otherwise the machine's own port is used.
std::unique_ptr<PortDevice> makePortDevice()
{
    const QString simulated = qEnvironmentVariable("VELUMAT_PORT_DEVICE");
    if (!simulated.isEmpty())
        return std::make_unique<FilePortDevice>(simulated);
    return std::make_unique<SystemPortDevice>();
}

// Reads the command line before any window or display is needed: --help, --version and
// errors answer on the terminal alone. Returns the options to start with, or the exit code.
std::variant<StartOptions, int> readCommandLine(int& argc, char* argv[])
{
    const QCoreApplication core(argc, argv);
    QTranslator qtTranslator;
    installGermanQtTexts(qtTranslator);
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

} // namespace

int main(int argc, char* argv[])
{
    const std::variant<StartOptions, int> commandLine = readCommandLine(argc, argv);
    if (const int* exitCode = std::get_if<int>(&commandLine))
        return *exitCode;
    const StartOptions& options = std::get<StartOptions>(commandLine);
    // Before any application object: the list needs neither a window nor a display.
    const PortDiscovery discovery(qEnvironmentVariable("VELUMAT_PORT_DEVICE"));
    if (options.listPorts) {
        QTextStream out(stdout);
        return printPortList(discovery, out);
    }

    QApplication app(argc, argv);
    QTranslator qtTranslator;
    setUpApplication(qtTranslator);

    ProgramServices services;
    const std::unique_ptr<PortDevice> device = makePortDevice();

    SettingsStore settings(SettingsStore::defaultFileName());

    Program program(services.services(), *device, discovery, &settings, options);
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
