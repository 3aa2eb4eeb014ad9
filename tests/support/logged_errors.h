#pragma once

#include "error_sink.h"
#include "event_log.h"

// Takes the message of every failed handler as a program without windows does, and logs it
// as it comes: "error '' ist kein gültiger Integerwert".
class LoggedErrors : public ErrorSink {
public:
    explicit LoggedErrors(EventLog& log)
        : m_log(log)
    {
    }

    void report(const QString& message) override { m_log.add(QStringLiteral("error ") + message); }

private:
    EventLog& m_log;
};
