#pragma once

#include <vector>

// Prints one line for numerator / denominator, two programs measured in turns: the ratio of
// their means over the run, and the median and range of the ratios of the rounds, each round's
// two slices taken alike. The idle figures are fractions of a percent of one core, so a single
// round's ratio swings widely; the median is the figure to go by.
void printRatio(const char* label, const std::vector<double>& numerator,
                const std::vector<double>& denominator, const char* goal, const char* meaning);
