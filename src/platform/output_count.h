#pragma once

// How many outputs the program switches: one bit each of the output byte, the eight data
// lines of a parallel port or the relays of a board. Every table of outputs is this long.
inline constexpr int outputCount = 8;
