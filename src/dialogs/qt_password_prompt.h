#pragma once

#include "password_prompt.h"

#include <QCoreApplication>

// The password asked for in a modal input box that shows no characters.
class QtPasswordPrompt : public PasswordPrompt {
    Q_DECLARE_TR_FUNCTIONS(QtPasswordPrompt)

public:
    std::optional<QString> askPassword() override;
};
