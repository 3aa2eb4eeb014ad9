#pragma once

#include "event_log.h"
#include "questions.h"

#include <QQueue>
#include <functional>

// Answers a confirmation from a script and logs it:
// "confirm Informationen: Wollwn Sie fortfahren? -> Yes". An unscripted one is answered Yes.
// whileOpen runs while the question is "open", e.g. to let virtual time pass or to end the run
// before the user answers.
inline Answer scriptedAnswer(EventLog& log, QQueue<Answer>& answers,
                             const std::function<void()>& whileOpen, const QString& caption,
                             const QString& text)
{
    const Answer answer = answers.isEmpty() ? Answer::Yes : answers.dequeue();
    static const char* const names[] = {"Yes", "No", "Cancel"};
    log.add(QStringLiteral("confirm %1: %2 -> %3")
                .arg(caption, text, QLatin1String(names[int(answer)])));
    if (whileOpen)
        whileOpen();
    return answer;
}

// The engine's questions answered from a script, as above.
class ScriptedQuestions : public Questions {
public:
    explicit ScriptedQuestions(EventLog& log)
        : m_log(log)
    {
    }

    Answer confirm(const QString& caption, const QString& text) override
    {
        return scriptedAnswer(m_log, answers, whileConfirmOpen, caption, text);
    }

    QQueue<Answer> answers;
    std::function<void()> whileConfirmOpen;

private:
    EventLog& m_log;
};
