#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

// The run's progress on standard output, each line stamped with the seconds since the start,
// and the failures found on the way, which are also printed to standard error at once.
class RunLog {
public:
    RunLog();

    void note(const QString& text);
    void fail(const QString& text);

    const QStringList& failures() const { return m_failures; }
    qint64 elapsedMs() const { return m_started.elapsed(); }

private:
    QElapsedTimer m_started;
    QStringList m_failures;
};
