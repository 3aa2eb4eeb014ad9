/*
 * Runs a queue of steps one after another from the event loop, driven by a single-shot timer. A
 * step either pauses and then performs its action, or polls a condition until it holds or its time
 * runs out. A timeout is logged as a failure, but the queue still moves on.
 */
#include "timeline.h"

#include "run_log.h"

namespace {

constexpr int pollMs = 50;

} // namespace

Timeline::Timeline(RunLog& log)
    : m_log(log)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Timeline::onTimer);
}

// The pause comes before the action, not after it.
void Timeline::act(int pauseMs, const QString& what, std::function<void()> action)
{
    add(Step{what, pauseMs, std::move(action), 0, {}});
}

void Timeline::waitFor(const QString& what, int timeoutMs, std::function<bool()> condition)
{
    add(Step{what, 0, {}, timeoutMs, std::move(condition)});
}

void Timeline::add(Step step)
{
    // Steps added by a running action go ahead of those already queued: with B and C waiting, an
    // action that adds X and Y gives X, Y, B, C.
    if (m_acting)
        m_inserted.push_back(std::move(step));
    else
        m_steps.push_back(std::move(step));
}

void Timeline::start()
{
    advance();
}

void Timeline::advance()
{
    m_current.reset();
    if (m_steps.empty()) {
        m_finished = true;
        return;
    }
    m_current = std::move(m_steps.front());
    m_steps.pop_front();
    ++m_stepsRun;
    if (m_current->condition) {
        m_waiting.start();
        m_timer.start(0);
    } else {
        m_timer.start(m_current->pauseMs);
    }
}

void Timeline::onTimer()
{
    if (!m_current)
        return;
    if (m_current->condition) {
        // Tested before the time limit, so a condition found true late still passes.
        if (m_current->condition()) {
            m_log.note(QStringLiteral("%1: yes after %2 ms")
                           .arg(m_current->what)
                           .arg(m_waiting.elapsed()));
        } else if (m_waiting.elapsed() < m_current->timeoutMs) {
            m_timer.start(pollMs);
            return;
        } else {
            m_log.fail(QStringLiteral("%1: not within %2 ms")
                           .arg(m_current->what)
                           .arg(m_current->timeoutMs));
        }
    } else {
        m_log.note(m_current->what);
        m_acting = true;
        // The timer is idle here, so no other step starts until the action returns.
        m_current->action();
        m_acting = false;
        m_steps.insert(m_steps.begin(), std::make_move_iterator(m_inserted.begin()),
                       std::make_move_iterator(m_inserted.end()));
        m_inserted.clear();
    }
    advance();
}
