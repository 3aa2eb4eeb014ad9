/*
 * Stamps each line with the time since construction and flushes at once, so that lines already
 * logged survive an abrupt end.
 */
#include "run_log.h"

#include <cstdio>

RunLog::RunLog()
{
    m_started.start();
}

void RunLog::note(const QString& text)
{
    std::printf("[%8.3f s] %s\n", double(m_started.elapsed()) / 1000.0, qPrintable(text));
    std::fflush(stdout);
}

void RunLog::fail(const QString& text)
{
    m_failures.append(text);
    note(QStringLiteral("FAIL: ") + text);
    std::fprintf(stderr, "velumat_scripted_run: FAIL: %s\n", qPrintable(text));
    std::fflush(stderr);
}
