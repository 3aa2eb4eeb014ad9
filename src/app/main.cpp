#include "application_setup.h"
#include "error_box.h"
#include "event_boundary.h"
#include "file_port_device.h"
#include "port_discovery.h"
#include "port_listing.h"
#include "program.h"
#include "qt_modality.h"
#include "qt_prompts.h"
#include "qt_sound_output.h"
#include "services.h"
#include "system_clock.h"
#include "system_port_device.h"
#include "timerfd_engine.h"

#include <QApplication>
#include <QTextStream>
#include <QTranslator>
#include <memory>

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

bool wantsPortList(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--list-ports") == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    // Before any application object: the list needs neither a window nor a display.
    const PortDiscovery discovery(qEnvironmentVariable("VELUMAT_PORT_DEVICE"));
    if (wantsPortList(argc, argv)) {
        QTextStream out(stdout);
        return printPortList(discovery, out);
    }

    QApplication app(argc, argv);
    QTranslator qtTranslator;
    setUpApplication(qtTranslator);

    QtPrompts prompts;
    ErrorBox errors(prompts, ErrorBox::applicationTitle(QCoreApplication::applicationFilePath()));
    EventBoundary events(errors);
    // Qt's default glib event dispatcher stays: a native GTK file dialog runs glib's own loop,
    // and only with that dispatcher do the ticks go on while it is open.
    TimerfdEngine timers;
    SystemClock clock;
    QtModality modality;
    QtSoundOutput sound;
    Services services{timers, events, clock, prompts, modality, sound};
    const std::unique_ptr<PortDevice> device = makePortDevice();

    Program program(services, *device, discovery);
    program.showMainWindow();
    return QApplication::exec();
}
