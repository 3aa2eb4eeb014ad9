#pragma once

#include <QtGlobal>

// The output byte: bit n-1 is 1 exactly when output n (1 to 8) is on.
constexpr quint8 PackOutputs(bool s1, bool s2, bool s3, bool s4, bool s5, bool s6, bool s7, bool s8)
{
    const bool states[8] = {s1, s2, s3, s4, s5, s6, s7, s8};
    unsigned value = 0;
    for (int n = 7; n >= 0; --n)
        value = (value << 1) | (states[n] ? 1u : 0u);
    return quint8(value);
}
