#pragma once

#include <chrono>

// The clock the latency measurements note their moments on.
using WallClock = std::chrono::steady_clock;

inline double msBetween(WallClock::time_point from, WallClock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}
