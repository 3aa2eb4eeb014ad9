// The least a Qt program can do for the refresh cycle on the event loop Velumat keeps: a
// QApplication on Qt's default glib event dispatcher, one timerfd at 10 ms watched straight
// from glib's main context the way Velumat's timers are, and on each tick one write of a byte
// (0) at offset 888 of the simulated port's file. No windows, no handlers of its own. What
// this costs above the bare loop is the price of the event loop itself; what Velumat costs
// above this is its own. Runs until it is killed.
//
//     velumat_bare_qt_loop PORTFILE

#include "glib_fd_watch.h"

#include <QApplication>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/timerfd.h>
#include <unistd.h>

namespace {

constexpr long periodNs = 10'000'000;
constexpr off_t dataPort = 0x378;

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fputs("usage: velumat_bare_qt_loop PORTFILE\n", stderr);
        return 2;
    }
    // A QApplication, as Velumat has: its dispatcher adds the window system's events to the
    // loop. The bench runs it on the offscreen platform.
    QApplication application(argc, argv);
    const int port = ::open(argv[1], O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    const int timer = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (port < 0 || timer < 0) {
        std::perror(argv[1]);
        return 1;
    }
    const itimerspec period{{0, periodNs}, {0, periodNs}};
    const std::unique_ptr<GlibFdWatch> watch = GlibFdWatch::create();
    if (!watch || ::timerfd_settime(timer, 0, &period, nullptr) != 0) {
        std::fputs("velumat_bare_qt_loop: Qt does not run on glib here, or no timerfd\n", stderr);
        return 1;
    }
    watch->add(timer, [port, timer] {
        std::uint64_t expirations = 0;
        const unsigned char outputs = 0;
        if (::read(timer, &expirations, sizeof expirations) == sizeof expirations &&
            ::pwrite(port, &outputs, 1, dataPort) != 1) {
            std::perror("pwrite");
            QCoreApplication::exit(1);
        }
    });
    return application.exec();
}
