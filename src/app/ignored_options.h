#pragma once

#include <QString>

// Options of the command line that this run could only ignore, found once the remembered
// settings are read: the program ends as on any other usage error, having written nothing.
class IgnoredOptions {
public:
    explicit IgnoredOptions(QString message)
        : m_message(std::move(message))
    {
    }

    const QString& message() const noexcept { return m_message; }

private:
    QString m_message;
};
