/*
 * Answers both file dialogs with the same path and counts the calls for the script's checks.
 */
#include "run_prompts.h"

RunPrompts::RunPrompts(QString scheduleFile)
    : m_scheduleFile(std::move(scheduleFile))
{
}

std::optional<QString> RunPrompts::saveFileName(const QString&, const QString&)
{
    ++m_saves;
    return m_scheduleFile;
}

std::optional<QString> RunPrompts::openFileName(const QString&)
{
    ++m_opens;
    return m_scheduleFile;
}
