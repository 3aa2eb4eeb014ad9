#pragma once

#include "output_count.h"

#include <QtGlobal>
#include <array>

// The output byte: bit n-1 is 1 exactly when output n (1 to outputCount) is on.
constexpr quint8 outputByte(const std::array<bool, outputCount>& on)
{
    unsigned value = 0;
    for (int n = outputCount - 1; n >= 0; --n)
        value = (value << 1) | (on[std::size_t(n)] ? 1u : 0u);
    return quint8(value);
}
