/*
 * Hands the given timer engine and the quiet services to ProgramServices, and after a run prints
 * the collected errors that make its figures invalid.
 */
#include "bench_services.h"

#include <QCoreApplication>
#include <cstdio>

// m_program takes pointers to members declared before it, so they are constructed first and
// destroyed last.
BenchServices::BenchServices(TimerEngine& timers)
    : m_program(
          {.timers = &timers, .prompts = &m_prompts, .modality = &m_modality, .sound = &m_sound})
    , m_remote{m_link, m_passwordPrompt, RemoteInstance::ofThisProcess(QStringLiteral("bench")),
               &RemoteControl::writeToStandardError}
{
}

bool BenchServices::checkNoErrors(const char* label)
{
    QCoreApplication::sendPostedEvents();
    for (const QString& message : m_prompts.errors())
        std::printf("    %s: the program reported \"%s\"; the figures above are not valid\n", label,
                    qPrintable(message));
    return m_prompts.errors().isEmpty();
}
