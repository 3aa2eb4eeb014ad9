#pragma once

#include "qt_prompts.h"

// The program's real message boxes. The two file dialogs answer at once with one file in the
// run's folder, as a user who types that name and confirms would: a native file dialog cannot
// be driven reliably by a script.
class RunPrompts : public QtPrompts {
public:
    explicit RunPrompts(QString scheduleFile);

    std::optional<QString> saveFileName(const QString& filter, const QString& currentName) override;
    std::optional<QString> openFileName(const QString& currentName) override;

    int saves() const { return m_saves; }
    int opens() const { return m_opens; }

private:
    QString m_scheduleFile;
    int m_saves = 0;
    int m_opens = 0;
};
