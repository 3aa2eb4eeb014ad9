/*
 * Reads a text as a 32-bit integer, one code unit at a time. The first switch moves through the
 * states and gathers the digits in magnitude, keeping the sign apart. After the last character,
 * the second switch decides from the final state whether a number was read, and applies the sign.
 * Decimal values must fit the signed range, while hexadecimal ones are taken as 32 bits.
 */
#include "str_to_int_reference.h"

namespace {

__extension__ typedef __int128 Wide;

enum class State {
    Blanks,    // only blanks so far
    Signed,    // a sign was read
    Zero,      // a single "0": a decimal zero, or the start of "0x"
    HexMarker, // a hexadecimal marker, no digit yet
    Hex,
    Decimal,
};

int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return 10 + (c - u'a');
    if (c >= u'A' && c <= u'F')
        return 10 + (c - u'A');
    return -1;
}

bool isDecimal(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isMarker(char16_t c)
{
    return c == u'$' || c == u'x' || c == u'X';
}

constexpr Wide twoTo32 = Wide(1) << 32;
constexpr Wide twoTo31 = Wide(1) << 31;

} // namespace

std::optional<std::int32_t> referenceStrToInt(std::u16string_view text)
{
    State state = State::Blanks;
    bool minus = false;
    Wide magnitude = 0;

    for (const char16_t c : text) {
        switch (state) {
        case State::Blanks:
            if (c == u' ')
                continue;
            if (c == u'+' || c == u'-') {
                minus = c == u'-';
                state = State::Signed;
                continue;
            }
            // Without a sign, this character is judged as the number's first. After a sign no
            // blank is accepted any more, so "- 5" fails.
            [[fallthrough]];
        case State::Signed:
            if (isMarker(c))
                state = State::HexMarker;
            else if (c == u'0')
                state = State::Zero;
            else if (isDecimal(c)) {
                magnitude = c - u'0';
                state = State::Decimal;
            } else
                return std::nullopt;
            continue;
        case State::Zero:
            if (c == u'x' || c == u'X')
                state = State::HexMarker;
            else if (isDecimal(c)) {
                // Leading zeros are allowed: "007" goes from Zero to Decimal at its second
                // character and ends as 7.
                magnitude = c - u'0';
                state = State::Decimal;
            } else
                return std::nullopt;
            continue;
        case State::HexMarker:
        case State::Hex:
            if (hexValue(c) < 0)
                return std::nullopt;
            magnitude = magnitude * 16 + hexValue(c);
            // A number that has grown too big stays too big, whatever follows.
            if (magnitude >= twoTo32)
                return std::nullopt;
            state = State::Hex;
            continue;
        case State::Decimal:
            if (!isDecimal(c))
                return std::nullopt;
            magnitude = magnitude * 10 + (c - u'0');
            // 2147483648 itself must pass here, since with a minus sign it is the smallest valid
            // value; without one the range check at the end rejects it.
            if (magnitude > twoTo31)
                return std::nullopt;
            continue;
        }
    }

    switch (state) {
    case State::Zero:
        return 0;
    case State::Decimal: {
        const Wide value = minus ? -magnitude : magnitude;
        if (value < -twoTo31 || value >= twoTo31)
            return std::nullopt;
        return static_cast<std::int32_t>(value);
    }
    case State::Hex: {
        // The 32 bits as read, negated modulo 2^32 for a minus sign, then read as signed.
        Wide bits = minus ? (twoTo32 - magnitude) % twoTo32 : magnitude;
        // "-$1" arrives here as 4294967295 and becomes -1. The remainder above keeps "-$0" at 0
        // instead of 2^32.
        if (bits >= twoTo31)
            bits -= twoTo32;
        return static_cast<std::int32_t>(bits);
    }
    // Texts that stop in Blanks, Signed or HexMarker, such as "", "-" and "0x", are unfinished
    // numbers.
    default:
        return std::nullopt;
    }
}
