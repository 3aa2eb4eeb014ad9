#pragma once

#include "platform_error.h"

// The system did not allow the write to the port.
class PortRefused : public PlatformError {
public:
    PortRefused()
        : PlatformError(QStringLiteral("Privilegierte Anweisung"))
    {
    }
};
