/*
 * Remembers the time and cause of the last failure per key and holds the device back for pauseMs;
 * failed() starts the pause anew, opened() ends it.
 */
#include "reopen_pause.h"

namespace {

constexpr qint64 pauseMs = 1000;

} // namespace

ReopenPause::ReopenPause(std::function<qint64()> monotonicMs)
    : m_monotonicMs(std::move(monotonicMs))
{
    m_sinceStart.start();
    if (!m_monotonicMs)
        m_monotonicMs = [this] { return m_sinceStart.elapsed(); };
}

const PortProblem* ReopenPause::pausing(quint16 key) const
{
    const auto it = m_failures.find(key);
    // A failure at 5000 ms still pauses at 5999 and no longer at 6000; the entry itself stays
    // until opened().
    if (it == m_failures.end() || m_monotonicMs() - it->second.atMs >= pauseMs)
        return nullptr;
    return &it->second.problem;
}

void ReopenPause::failed(quint16 key, const PortProblem& problem)
{
    m_failures[key] = Failure{m_monotonicMs(), problem};
}

void ReopenPause::opened(quint16 key)
{
    m_failures.erase(key);
}
