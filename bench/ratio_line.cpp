/*
 * Prints the ratio of two series of measurements, once from their means and once round by round.
 */
#include "ratio_line.h"

#include "statistics.h"

#include <cstddef>
#include <cstdio>

void printRatio(const char* label, const std::vector<double>& numerator,
                const std::vector<double>& denominator, const char* goal, const char* meaning)
{
    std::vector<double> perRound;
    // The series must be equally long: numerator sets the count, and denominator is read at the
    // same index.
    for (std::size_t round = 0; round < numerator.size(); ++round)
        perRound.push_back(numerator[round] / denominator[round]);
    std::printf("    %-22s %8.2f x    %s[median of the rounds %.2f, range %.2f-%.2f]%s\n", label,
                mean(numerator) / mean(denominator), goal, median(perRound), minimum(perRound),
                maximum(perRound), meaning);
}
