/*
 * Each call builds its own box or dialog without a parent, blocks until it has closed, and keeps
 * nothing between calls.
 */
#pragma once

#include "prompts.h"

// Prompts as Qt message boxes and file dialogs.
class QtPrompts : public Prompts {
public:
    Answer confirm(const QString& caption, const QString& text) override;
    void showError(const QString& caption, const QString& text) override;
    std::optional<QString> saveFileName(const QString& filter, const QString& currentName) override;
    std::optional<QString> openFileName(const QString& currentName) override;
};
