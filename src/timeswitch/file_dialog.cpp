/*
 * Runs the prompt for its kind and keeps the confirmed name, which the next prompt receives again.
 */
#include "file_dialog.h"

#include "prompts.h"

FileDialog::FileDialog(Prompts& prompts, Kind kind, QString filter)
    : m_prompts(prompts)
    , m_kind(kind)
    , m_filter(std::move(filter))
{
}

bool FileDialog::execute()
{
    const std::optional<QString> chosen = m_kind == Kind::Save
                                              ? m_prompts.saveFileName(m_filter, m_fileName)
                                              : m_prompts.openFileName(m_fileName);
    // Cancelling leaves m_fileName alone, so callers can still use it.
    if (!chosen)
        return false;
    m_fileName = *chosen;
    return true;
}
