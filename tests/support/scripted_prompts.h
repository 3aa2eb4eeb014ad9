#pragma once

#include "event_log.h"
#include "prompts.h"
#include "scripted_questions.h"

#include <QHash>
#include <QQueue>
#include <functional>

// Answers the program's questions from a script and logs each one:
// "confirm Informationen: Wollwn Sie fortfahren? -> Yes", "error Velumat: text".
// An unscripted confirmation is answered Yes, an unscripted file dialog is cancelled.
// whileErrorOpen runs while an error box is "open", e.g. to let virtual time pass before
// the user clicks OK.
class ScriptedPrompts : public Prompts {
public:
    explicit ScriptedPrompts(EventLog& log)
        : m_log(log)
    {
    }

    Answer confirm(const QString& caption, const QString& text) override
    {
        return scriptedAnswer(m_log, answers, whileConfirmOpen, caption, text);
    }

    void showError(const QString& caption, const QString& text) override
    {
        m_log.add(QStringLiteral("error %1: %2").arg(caption, text));
        ++openErrors;
        maxOpenErrors = qMax(maxOpenErrors, openErrors);
        const int sameOpen = ++m_openByText[text];
        maxOpenWithSameText = qMax(maxOpenWithSameText, sameOpen);
        if (whileErrorOpen)
            whileErrorOpen();
        --m_openByText[text];
        --openErrors;
    }

    std::optional<QString> saveFileName(const QString& filter, const QString& currentName) override
    {
        m_log.add(QStringLiteral("save dialog [%1] %2").arg(filter, currentName));
        return fileNames.isEmpty() ? std::nullopt : fileNames.dequeue();
    }

    std::optional<QString> openFileName(const QString& currentName) override
    {
        m_log.add(QStringLiteral("open dialog %1").arg(currentName));
        return fileNames.isEmpty() ? std::nullopt : fileNames.dequeue();
    }

    QQueue<Answer> answers;
    QQueue<std::optional<QString>> fileNames;
    std::function<void()> whileConfirmOpen;
    std::function<void()> whileErrorOpen;
    int openErrors = 0;
    int maxOpenErrors = 0;
    int maxOpenWithSameText = 0;

private:
    EventLog& m_log;
    QHash<QString, int> m_openByText;
};
