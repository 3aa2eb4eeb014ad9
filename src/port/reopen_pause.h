#pragma once

#include "port_problem.h"

#include <QElapsedTimer>
#include <functional>
#include <map>

// When a device that failed is opened again: not before a second has passed since it failed.
// A device that is gone then costs one open() a second instead of one per tick, and one that
// comes back (an adapter plugged in again, a driver reloaded) is used again without a
// restart. Until then every write is refused with the cause of the failure.
class ReopenPause {
public:
    // monotonicMs: a steady clock in milliseconds (a QElapsedTimer unless given).
    explicit ReopenPause(std::function<qint64()> monotonicMs = {});
    // The default clock refers to this object.
    Q_DISABLE_COPY_MOVE(ReopenPause)

    // The cause of the last failure of the device for key while the pause after it lasts;
    // null when the device may be opened now.
    const PortProblem* pausing(quint16 key) const;
    void failed(quint16 key, const PortProblem& problem);
    void opened(quint16 key);

private:
    struct Failure {
        qint64 atMs;
        PortProblem problem;
    };

    QElapsedTimer m_sinceStart;
    std::function<qint64()> m_monotonicMs;
    std::map<quint16, Failure> m_failures;
};
