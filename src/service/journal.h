#pragma once

#include "error_sink.h"

#include <QSet>
#include <QString>
#include <functional>

// The service's lines for the system's journal, on standard error: each starts with the
// syslog priority that journald reads from it ("<3>" error, "<4>" warning, "<6>" info) and the
// program's name. Nothing waits for an answer.
//
// As the error sink of the event boundary it writes what the window program would show in a
// box: each distinct message once, not again while it recurs (a refused write on every tick),
// until the trouble is over (recovered()) or the configuration is read anew (forgetErrors()).
class Journal : public ErrorSink {
public:
    enum class Priority { Error = 3, Warning = 4, Info = 6, Debug = 7 };

    // write: takes one whole line with its line end; standard error unless given.
    explicit Journal(std::function<void(const QString& line)> write = {});

    void report(const QString& message) override;
    void error(const QString& text) { line(Priority::Error, text); }
    void warning(const QString& text) { line(Priority::Warning, text); }
    void info(const QString& text) { line(Priority::Info, text); }

    // The trouble of the errors told so far is over: says so once, and a new error is told
    // again.
    void recovered(const QString& text);
    // Errors told so far may be told again (the configuration was read anew).
    void forgetErrors() { m_told.clear(); }

    // "<3>velumatd: text" and its line end.
    static QString lineFor(Priority priority, const QString& text);
    // From now on Qt's own messages (a warning of a library, a plugin that cannot load) go to
    // standard error as lines of the service with their priority, not as bare text journald
    // would take for a line without one.
    static void takeQtMessages();

private:
    void line(Priority priority, const QString& text);

    std::function<void(const QString&)> m_write;
    QSet<QString> m_told;
};
