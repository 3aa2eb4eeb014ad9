#pragma once

#include "password_prompt.h"

// The password asked for in a modal input box that shows no characters.
class QtPasswordPrompt : public PasswordPrompt {
public:
    std::optional<QString> askPassword() override;
};
