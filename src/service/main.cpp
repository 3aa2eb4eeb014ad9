#include "address_lock.h"
#include "core_services.h"
#include "end_signals.h"
#include "event_boundary.h"
#include "file_port_device.h"
#include "journal.h"
#include "language.h"
#include "mosquitto_link.h"
#include "port_discovery.h"
#include "port_held.h"
#include "service.h"
#include "service_bus.h"
#include "service_bus_model.h"
#include "service_command_line.h"
#include "service_config.h"
#include "system_clock.h"
#include "system_port_device.h"
#include "systemd_notifier.h"
#include "timerfd_engine.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QSysInfo>
#include <cstdio>
#include <memory>
#include <variant>

namespace {

// The exit statuses: a bad command line or configuration, and a port another Velumat drives.
constexpr int exitBadConfig = 2;
constexpr int exitPortHeld = 3;

std::unique_ptr<PortDevice> makePortDevice(const QString& simulated)
{
    if (!simulated.isEmpty())
        return std::make_unique<FilePortDevice>(simulated);
    return std::make_unique<SystemPortDevice>();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velumatd"));
    // Under systemd there is normally no LANG: the C locale, and so German.
    Translations translations(
        Language::forRun(QCoreApplication::arguments(), QLocale::system().uiLanguages()));
    translations.install();

    const ServiceCommandLine::Result parsed =
        ServiceCommandLine::parse(QCoreApplication::arguments());
    if (parsed.outcome != ServiceCommandLine::Outcome::Start) {
        std::fputs(qPrintable(parsed.text),
                   parsed.outcome == ServiceCommandLine::Outcome::ShowText ? stdout : stderr);
        return parsed.exitCode;
    }
    const ServiceOptions& options = parsed.options;

    Journal journal;
    Journal::takeQtMessages();
    const QString fileName =
        options.configFile.isEmpty() ? ServiceConfig::defaultFile() : options.configFile;
    const QString hostName = QSysInfo::machineHostName();
    auto read = ServiceConfig::read(fileName, hostName, QLocale::system());
    if (const QString* problem = std::get_if<QString>(&read)) {
        journal.error(QCoreApplication::translate(
                          "ServiceMain", "Die Konfiguration lässt sich nicht verwenden: %1")
                          .arg(*problem));
        return exitBadConfig;
    }
    ServiceConfig& config = std::get<ServiceConfig>(read);
    if (options.checkOnly) {
        std::fputs(qPrintable(config.description(QLocale::system(), QDateTime::currentDateTime())),
                   stdout);
        return 0;
    }

    const QString simulatedPort = qEnvironmentVariable("VELUMAT_PORT_DEVICE");
    const PortDiscovery discovery(simulatedPort);
    AddressLock lock(simulatedPort, [&journal](const QString& line) { journal.warning(line); });
    TimerfdEngine timers;
    EventBoundary events(journal);
    SystemClock clock;
    const CoreServices services{timers, events, clock};
    const std::unique_ptr<PortDevice> device = makePortDevice(simulatedPort);
    // Outlives the service: its destructor lets the last messages of the orderly end go out.
    MosquittoLink link;
    SystemdNotifier notifier(timers, events);

    Service service({services,
                     *device,
                     discovery,
                     lock,
                     link,
                     journal,
                     notifier,
                     RemoteInstance::ofThisProcess(hostName),
                     {}},
                    std::move(config), options);
    // Caught before the start, which may take its time on a board: a signal that comes
    // meanwhile neither ends the service at once nor is lost, but is taken once it runs.
    EndSignals endSignals(EndSignals::HangUp::Reloads);
    QObject::connect(&endSignals, &EndSignals::endRequested, &app, [&] {
        notifier.stopping();
        service.stop();
        journal.info(service.stoppedText());
        QCoreApplication::exit(0);
    });
    QObject::connect(&endSignals, &EndSignals::reloadRequested, &app, [&] {
        notifier.reloading();
        auto again = ServiceConfig::read(fileName, hostName, clock.locale());
        if (const QString* problem = std::get_if<QString>(&again)) {
            journal.error(QCoreApplication::translate("ServiceMain",
                                                      "Die Konfiguration bleibt, wie sie war: %1")
                              .arg(*problem));
        } else {
            service.reload(std::move(std::get<ServiceConfig>(again)));
            //: The configuration was read anew; %1 is its file, %2 what the time switch does next.
            journal.info(QCoreApplication::translate("ServiceMain", "neu gelesen: %1%2")
                             .arg(QDir::toNativeSeparators(fileName), service.nextMomentsText()));
        }
        notifier.ready();
    });
    try {
        service.start();
    } catch (const PortHeld& held) {
        journal.error(held.message());
        return exitPortHeld;
    }

    ServiceBusModel busModel(service.controller());
    ServiceBus bus(busModel, QDBusConnection::systemBus());
    if (const std::optional<QString> problem = bus.attach())
        journal.warning(*problem);

    //: The service has started; %1 is its configuration file, %2 what its time switch does next.
    journal.info(QCoreApplication::translate("ServiceMain", "läuft mit %1%2")
                     .arg(QDir::toNativeSeparators(fileName), service.nextMomentsText()));
    notifier.ready();
    return QCoreApplication::exec();
}
