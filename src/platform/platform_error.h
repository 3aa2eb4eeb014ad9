#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// An error of the platform layer: a failing step ends the running event handler and is
// reported by the error box at the event boundary.
class PlatformError : public std::exception {
public:
    explicit PlatformError(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8())
    {
    }

    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};
