#include "program_services.h"

#include <QCoreApplication>

namespace {

// The replacement when there is one, else the real part, made now.
template <class Real, class Part> Part& chosen(Part* replacement, std::optional<Real>& real)
{
    if (replacement)
        return *replacement;
    return real.emplace();
}

} // namespace

ProgramServices::ProgramServices()
    : ProgramServices(Replacements{})
{
}

ProgramServices::ProgramServices(const Replacements& replacements)
    : m_prompts(chosen(replacements.prompts, m_ownPrompts))
    , m_errors(m_prompts, ErrorBox::applicationTitle(QCoreApplication::applicationFilePath()))
    , m_events(m_errors)
    , m_services{{chosen(replacements.timers, m_ownTimers), m_events, m_clock},
                 m_prompts,
                 chosen(replacements.modality, m_ownModality),
                 chosen(replacements.sound, m_ownSound)}
{
}
