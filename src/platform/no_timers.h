#pragma once

#include "platform_error.h"

#include <QCoreApplication>

// The system has no timer left, or refused to set or stop one.
class NoTimers : public PlatformError {
public:
    NoTimers()
        : PlatformError(QCoreApplication::translate("NoTimers", "Nicht genügend Timer verfügbar"))
    {
    }
};
