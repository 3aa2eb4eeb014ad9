#pragma once

#include <QString>

// The answer of a Yes/No confirmation. Cancel means the box was closed through its title
// bar or the system's close key rather than with a button.
enum class Answer { Yes, No, Cancel };

// The questions the engine asks the user. The windows ask them in a box; a program without
// windows has nobody to ask and never reaches them.
class Questions {
public:
    virtual ~Questions() = default;

    // Modal box of the information kind with the buttons "&Ja" (default) and "&Nein"
    // (Escape).
    virtual Answer confirm(const QString& caption, const QString& text) = 0;
};
