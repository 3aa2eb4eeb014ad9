#pragma once

#include <QEventLoop>
#include <QTimer>
#include <functional>

// Runs the event loop, as the program's own loop would, until done() holds or timeoutMs
// have passed; done() is asked every pollMs. Returns whether done() held.
inline bool runEventLoopUntil(const std::function<bool()>& done, int timeoutMs, int pollMs = 20)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    poll.start(pollMs);
    if (!done())
        loop.exec();
    return done();
}

inline void runEventLoopFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}
