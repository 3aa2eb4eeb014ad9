#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A second, independent reading of the integer notation StrToInt accepts, kept simple enough
// to check by eye: a state machine over UTF-16 code units with a 128-bit accumulator. Returns
// nothing where the text is no valid number.
std::optional<std::int32_t> referenceStrToInt(std::u16string_view text);
