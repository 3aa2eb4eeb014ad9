/*
 * Summarises measured samples by rank or by mean. An empty set gives NAN in each function, so
 * callers need not check first. percentile and median take a copy because they sort it.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

// The value below which the given fraction of the samples lies (nearest rank); 0.5 is the
// median.
inline double percentile(std::vector<double> samples, double fraction)
{
    if (samples.empty())
        return NAN;
    std::sort(samples.begin(), samples.end());
    // Ranks count from 1: 0.9 of 15 samples is 13.5, rounded up to 14, hence index 13. The clamp
    // lifts rank 0, from a fraction of 0, to the first sample.
    const auto rank = std::size_t(std::ceil(fraction * double(samples.size())));
    return samples[std::clamp<std::size_t>(rank, 1, samples.size()) - 1];
}

inline double median(std::vector<double> samples)
{
    if (samples.empty())
        return NAN;
    std::sort(samples.begin(), samples.end());
    // An even count averages the two middle samples: 1, 2, 3, 4 gives 2.5, where percentile at 0.5
    // gives 2.
    const std::size_t middle = samples.size() / 2;
    if (samples.size() % 2 == 1)
        return samples[middle];
    return (samples[middle - 1] + samples[middle]) / 2;
}

inline double minimum(const std::vector<double>& samples)
{
    return samples.empty() ? NAN : *std::min_element(samples.begin(), samples.end());
}

inline double maximum(const std::vector<double>& samples)
{
    return samples.empty() ? NAN : *std::max_element(samples.begin(), samples.end());
}

inline double mean(const std::vector<double>& samples)
{
    double sum = 0;
    for (double value : samples)
        sum += value;
    return samples.empty() ? NAN : sum / double(samples.size());
}
