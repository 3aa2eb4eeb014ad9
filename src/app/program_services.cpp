/*
 * Binds each service to the caller's replacement or to a real part built in place inside this
 * object, then sets the error box, the event boundary and the service bundle on top.
 */
#include "program_services.h"

#include <QCoreApplication>
#include <utility>

namespace {

// The replacement when there is one, else the real part, made now from ARGUMENTS.
template <class Real, class Part, class... Arguments>
Part& chosen(Part* replacement, std::optional<Real>& real, Arguments&&... arguments)
{
    // The optional stays empty then, though the caller has already evaluated the arguments.
    if (replacement)
        return *replacement;
    return real.emplace(std::forward<Arguments>(arguments)...);
}

} // namespace

ProgramServices::ProgramServices(const QString& cueLanguage)
    : ProgramServices(Replacements{}, cueLanguage)
{
}

// Members are initialised in the order of their declaration: the optionals exist before chosen()
// fills them, and m_prompts is bound before m_errors uses it.
ProgramServices::ProgramServices(const Replacements& replacements, const QString& cueLanguage)
    : m_prompts(chosen(replacements.prompts, m_ownPrompts))
    , m_errors(m_prompts, ErrorBox::applicationTitle(QCoreApplication::applicationFilePath()))
    , m_events(m_errors)
    , m_services{{chosen(replacements.timers, m_ownTimers), m_events, m_clock},
                 m_prompts,
                 chosen(replacements.modality, m_ownModality),
                 chosen(replacements.sound, m_ownSound, QtSoundOutput::installedFolders(),
                        QtSoundOutput::qtBackend(), cueLanguage)}
{
}
