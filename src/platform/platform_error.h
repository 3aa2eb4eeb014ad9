#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// An error of the platform layer: a failing step ends the running event handler and is
// reported by the error box at the event boundary.
class PlatformError : public std::exception {
public:
    // shown: false for a failure the user has already been shown and that goes on (a port
    // that stays refused); it ends the handler all the same, but opens no box.
    explicit PlatformError(QString message, bool shown = true)
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8())
        , m_shown(shown)
    {
    }

    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }
    bool shown() const noexcept { return m_shown; }

private:
    QString m_message;
    QByteArray m_utf8;
    bool m_shown;
};
