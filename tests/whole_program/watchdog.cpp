/*
 * A second thread sleeps until the limit passes or the destructor requests a stop.
 */
#include "watchdog.h"

#include <cstdio>
#include <cstdlib>

Watchdog::Watchdog(std::chrono::seconds limit)
    : m_thread([this, limit](std::stop_token stop) {
        std::unique_lock lock(m_mutex);
        // The predicate never holds, so spurious wakeups keep waiting.
        if (m_wake.wait_for(lock, stop, limit, [] { return false; }) || stop.stop_requested())
            return;
        std::fprintf(stderr,
                     "velumat_scripted_run: FAIL: the run did not end within %lld s; the last "
                     "step started is the last one logged above\n",
                     static_cast<long long>(limit.count()));
        std::fflush(stderr);
        // Runs no destructors or exit handlers, so a stuck main thread cannot delay it.
        std::_Exit(124);
    })
{
}

Watchdog::~Watchdog()
{
    m_thread.request_stop();
    m_thread.join();
}
