#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

class RunLog;

// Steps run one after another from a timer on the event loop, so they go on inside the nested
// loops of modal windows and message boxes. A step either acts after a pause, or waits,
// checking every 50 ms, until a condition holds; a wait that runs out is logged as a failure
// and the timeline goes on. Steps added while a step acts run next, before the rest.
class Timeline : public QObject {
    Q_OBJECT
public:
    explicit Timeline(RunLog& log);

    void act(int pauseMs, const QString& what, std::function<void()> action);
    void waitFor(const QString& what, int timeoutMs, std::function<bool()> condition);

    void start();

    int stepsRun() const { return m_stepsRun; }
    bool finished() const { return m_finished; }

private:
    struct Step {
        QString what;
        int pauseMs = 0;
        std::function<void()> action;
        int timeoutMs = 0;
        std::function<bool()> condition;
    };

    void add(Step step);
    void advance();
    void onTimer();

    RunLog& m_log;
    std::deque<Step> m_steps;
    std::optional<Step> m_current;
    std::vector<Step> m_inserted;
    bool m_acting = false;
    bool m_finished = false;
    int m_stepsRun = 0;
    QTimer m_timer;
    QElapsedTimer m_waiting;
};
