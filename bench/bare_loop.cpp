// The least a program can do for the refresh cycle, to weigh Velumat's idle cost against:
// sleep to the next 10 ms on the monotonic clock, then write one byte (0) at offset 888 of the
// simulated port's file, as Velumat's file port does. Plain system calls, no Qt, no event
// loop. Runs until it is killed.
//
//     velumat_bare_loop PORTFILE

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr long periodNs = 10'000'000;
constexpr long secondNs = 1'000'000'000;
constexpr off_t dataPort = 0x378;

void addNs(timespec& time, long ns)
{
    time.tv_nsec += ns;
    while (time.tv_nsec >= secondNs) {
        time.tv_nsec -= secondNs;
        ++time.tv_sec;
    }
}

bool before(const timespec& a, const timespec& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fputs("usage: velumat_bare_loop PORTFILE\n", stderr);
        return 2;
    }
    const int fd = ::open(argv[1], O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::perror(argv[1]);
        return 1;
    }
    const unsigned char outputs = 0;
    timespec next{};
    ::clock_gettime(CLOCK_MONOTONIC, &next);
    for (;;) {
        addNs(next, periodNs);
        // Periods missed while the process was stopped make one period, never a burst, as
        // with a timerfd.
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        if (before(next, now)) {
            next = now;
            addNs(next, periodNs);
        }
        while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr) == EINTR) {
        }
        if (::pwrite(fd, &outputs, 1, dataPort) != 1) {
            std::perror("pwrite");
            return 1;
        }
    }
}
