#pragma once

#include <QtGlobal>

class Translations;

// The windows need a display. Without one (no DISPLAY or WAYLAND_DISPLAY, or a QT_QPA_PLATFORM
// that does not work) Qt's platform plugin ends the program with a fatal message and abort()
// while the application object is made: a core dump and the exit status 134 instead of a
// word the user understands. While this object lives, a fatal message from Qt ends the
// program with one line on standard error, in the run's language, saying that it needs a
// graphical session, and the exit status 1. Made right before the QApplication and ended right
// after it: nothing has been written and no lock taken by then, so ending at once leaves nothing
// behind.
class DisplayRequired {
public:
    // The line comes from TRANSLATIONS: the application object being made has none yet.
    explicit DisplayRequired(const Translations& translations);
    ~DisplayRequired();

    DisplayRequired(const DisplayRequired&) = delete;
    DisplayRequired& operator=(const DisplayRequired&) = delete;

    static constexpr int exitStatus = 1;

private:
    QtMessageHandler m_previous;
};
