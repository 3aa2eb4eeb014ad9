#include "end_signals.h"

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> endSignalNumbers = {SIGTERM, SIGINT, SIGHUP};

// The pipe's write end while an EndSignals is active, else -1. A signal handler can reach
// nothing but a global; a lock-free atomic may be read there.
std::atomic<int> signalPipe{-1};
static_assert(std::atomic<int>::is_always_lock_free);

void onEndSignal(int signalNumber)
{
    // Only async-signal-safe work: one write. A full pipe drops the byte; the first one is
    // all that counts.
    const int savedErrno = errno;
    const int fd = signalPipe.load(std::memory_order_relaxed);
    if (fd >= 0) {
        const auto byte = static_cast<unsigned char>(signalNumber);
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

EndSignals::EndSignals(HangUp hangUp)
    : m_hangUp(hangUp)
{
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_NONBLOCK | O_CLOEXEC) != 0)
        return;
    m_readEnd = UniqueFd(ends[0]);
    m_writeEnd = UniqueFd(ends[1]);
    int none = -1;
    if (!signalPipe.compare_exchange_strong(none, m_writeEnd.get()))
        return;
    m_notifier = std::make_unique<QSocketNotifier>(m_readEnd.get(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &EndSignals::readPipe);

    struct sigaction action {};
    action.sa_handler = &onEndSignal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < endSignalNumbers.size(); ++i) {
        struct sigaction& previous = m_previous[i];
        if (::sigaction(endSignalNumbers[i], nullptr, &previous) != 0 ||
            previous.sa_handler == SIG_IGN)
            continue;
        // A reload may come any number of times; an end only once.
        const bool reloads = endSignalNumbers[i] == SIGHUP && m_hangUp == HangUp::Reloads;
        action.sa_flags = SA_RESTART | (reloads ? 0 : SA_RESETHAND);
        m_handled[i] = ::sigaction(endSignalNumbers[i], &action, nullptr) == 0;
    }
}

EndSignals::~EndSignals()
{
    if (!active())
        return;
    restoreDispositions();
    signalPipe.store(-1);
}

void EndSignals::restoreDispositions()
{
    for (std::size_t i = 0; i < endSignalNumbers.size(); ++i) {
        if (m_handled[i])
            ::sigaction(endSignalNumbers[i], &m_previous[i], nullptr);
        m_handled[i] = false;
    }
}

void EndSignals::readPipe()
{
    unsigned char byte = 0;
    int first = 0;
    bool reload = false;
    while (::read(m_readEnd.get(), &byte, 1) == 1) {
        if (byte == SIGHUP && m_hangUp == HangUp::Reloads)
            reload = true;
        else if (first == 0)
            first = byte;
    }
    if (m_requested)
        return;
    if (first == 0) {
        if (reload)
            emit reloadRequested();
        return;
    }
    m_requested = true;
    // From here on a further signal ends the program at once.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    for (std::size_t i = 0; i < endSignalNumbers.size(); ++i) {
        if (m_handled[i])
            ::sigaction(endSignalNumbers[i], &byDefault, nullptr);
    }
    emit endRequested(first);
}
