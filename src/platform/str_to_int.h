#pragma once

#include <QString>
#include <cstdint>

// Converts a whole text to a signed 32-bit integer: leading spaces, an optional sign, then
// decimal digits, or hexadecimal digits after "$", "x", "X", "0x" or "0X". Hexadecimal values
// are accumulated as unsigned 32 bits and reinterpreted, so "$FFFFFFFF" is -1. Anything after
// the digits fails. Throws ConvertError naming the whole text.
std::int32_t StrToInt(const QString& text);
