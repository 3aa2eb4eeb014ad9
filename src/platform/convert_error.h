#pragma once

#include "platform_error.h"

#include <QCoreApplication>

// A text that is not a whole number in the accepted notation.
class ConvertError : public PlatformError {
public:
    explicit ConvertError(const QString& text)
        : PlatformError(
              QCoreApplication::translate("ConvertError", "'%1' ist kein gültiger Integerwert")
                  .arg(text))
    {
    }
};
