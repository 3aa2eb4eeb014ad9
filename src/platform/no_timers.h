#pragma once

#include "platform_error.h"

// The system has no timer left, or refused to set or stop one.
class NoTimers : public PlatformError {
public:
    NoTimers()
        : PlatformError(QStringLiteral("Nicht genügend Timer verfügbar"))
    {
    }
};
