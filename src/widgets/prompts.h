#pragma once

#include "questions.h"

#include <QString>
#include <optional>

// Message boxes and file dialogs: every question the program asks the user goes through
// here, so tests can answer them.
class Prompts : public Questions {
public:
    // Modal box with a stop icon and one OK button.
    virtual void showError(const QString& caption, const QString& text) = 0;

    // The common save dialog: no default extension, no overwrite question. Returns the
    // confirmed name, or nothing when cancelled.
    virtual std::optional<QString> saveFileName(const QString& filter,
                                                const QString& currentName) = 0;

    // The common open dialog without a filter; a typed name need not exist.
    virtual std::optional<QString> openFileName(const QString& currentName) = 0;
};
