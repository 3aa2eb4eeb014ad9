/*
 * Parses in one pass from left to right: spaces, sign, hexadecimal prefix, then digits in one of
 * two loops. Both loops stop at the first character that is no digit, and the checks after them
 * reject the text unless it ended there.
 */
#include "str_to_int.h"

#include "convert_error.h"

#include <limits>

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

std::int32_t StrToInt(const QString& text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i] == u' ')
        ++i;

    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }

    bool hex = false;
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }

    // Remembered to tell "no digits at all" from a value of 0: "", "-" and "0x" all fail by it.
    const qsizetype firstDigit = i;
    if (hex) {
        std::uint32_t value = 0;
        for (; i < n; ++i) {
            const int d = hexDigit(text[i]);
            if (d < 0)
                break;
            // Above 0x0FFFFFFF the top four bits are in use and the shift would lose them. Leading
            // zeros do no harm, as the value is tested rather than the number of digits.
            if (value > (std::numeric_limits<std::uint32_t>::max() >> 4))
                throw ConvertError(text);
            value = (value << 4) | std::uint32_t(d);
        }
        if (i == firstDigit || i != n)
            throw ConvertError(text);
        // Two's complement negation on the unsigned value keeps "-$80000000" and wrap-around
        // well defined.
        if (negative)
            value = 0u - value;
        return static_cast<std::int32_t>(value);
    }

    // Accumulate the magnitude in 64 bits; the limit for a negative number is one larger.
    const std::int64_t limit = negative ? std::int64_t(1) << 31 : (std::int64_t(1) << 31) - 1;
    std::int64_t value = 0;
    for (; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (u < u'0' || u > u'9')
            break;
        value = value * 10 + (u - u'0');
        // Tested after each digit, so value never exceeds 2^31 before the next multiplication and
        // cannot overflow 64 bits. "-2147483648" passes, "2147483648" fails.
        if (value > limit)
            throw ConvertError(text);
    }
    if (i == firstDigit || i != n)
        throw ConvertError(text);
    // Negated while still 64 bits wide, as 2^31 itself does not fit the result type.
    return static_cast<std::int32_t>(negative ? -value : value);
}
