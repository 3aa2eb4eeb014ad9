#pragma once

#include <QProcess>
#include <csignal>

// Sends a signal to a program a test started, only while it runs: the process ID of one that
// has ended reads 0, and a signal to 0 would go to the test's own process group (a SIGSTOP
// there would stop the test and everything that runs it). False when nothing was sent.
inline bool signalProcess(const QProcess& process, int number)
{
    const qint64 pid = process.processId();
    return pid > 0 && ::kill(pid_t(pid), number) == 0;
}
