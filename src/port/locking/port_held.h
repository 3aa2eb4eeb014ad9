#pragma once

#include "platform_error.h"

// Another Velumat drives the port an address names: this program writes nothing to it.
class PortHeld : public PlatformError {
public:
    explicit PortHeld(QString message)
        : PlatformError(std::move(message))
    {
    }
};
