#pragma once

#include "prompts.h"

#include <QStringList>

// Answers every question without a box and keeps the error messages, so a measurement that
// made the program fail can say so instead of reporting figures of a broken run.
class QuietPrompts : public Prompts {
public:
    Answer confirm(const QString&, const QString&) override { return Answer::Yes; }
    void showError(const QString&, const QString& text) override { m_errors.append(text); }
    std::optional<QString> saveFileName(const QString&, const QString&) override { return {}; }
    std::optional<QString> openFileName(const QString&) override { return {}; }

    const QStringList& errors() const { return m_errors; }

private:
    QStringList m_errors;
};
