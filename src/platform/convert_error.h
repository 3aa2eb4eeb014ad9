#pragma once

#include "platform_error.h"

// A text that is not a whole number in the accepted notation.
class ConvertError : public PlatformError {
public:
    explicit ConvertError(const QString& text)
        : PlatformError(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(text))
    {
    }
};
