#pragma once

#include <QString>

// Where the message of a failed handler goes: the windows show it in a box, a program without
// windows writes it to its log. Called on the event loop's thread, right after the handler
// has ended; it must not wait for anyone.
class ErrorSink {
public:
    virtual ~ErrorSink() = default;
    virtual void report(const QString& message) = 0;
};
