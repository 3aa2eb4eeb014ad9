#pragma once

#include "event_log.h"
#include "password_prompt.h"

#include <QQueue>

// Answers the password question from a queue (nothing when it is empty, as a cancel) and logs
// the question, never the answer: "password asked".
class ScriptedPasswordPrompt : public PasswordPrompt {
public:
    explicit ScriptedPasswordPrompt(EventLog& log)
        : m_log(log)
    {
    }
    std::optional<QString> askPassword() override
    {
        m_log.add(QStringLiteral("password asked"));
        return answers.isEmpty() ? std::nullopt : answers.dequeue();
    }
    QQueue<std::optional<QString>> answers;

private:
    EventLog& m_log;
};
