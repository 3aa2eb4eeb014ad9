#pragma once

#include <QString>
#include <optional>

// Asks the user for the broker password when the window "Fernsteuerung" creates a password
// file, so that tests can answer. The answer goes straight into the file and is kept nowhere
// else.
class PasswordPrompt {
public:
    virtual ~PasswordPrompt() = default;

    // The password typed, or nothing when the user cancelled.
    virtual std::optional<QString> askPassword() = 0;
};
