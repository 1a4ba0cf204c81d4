#pragma once

// Every benchmark states its goals in one shape, so `make bench` can gather them into one summary
// (it keeps the lines that start with "goal"):
//
//   goal  main menu drawn, exec to last pixel          212.40 ms    at most 300.00 ms   ratio 0.71  met
//   goal  full scan 1M keys, ours / sqlite               1.43 x     at most   2.00 x               met
//
// A time goal gives the figure, its ceiling and the figure's ratio to the ceiling; a ratio goal
// gives ours / peer and its ceiling. Figures for information only are printed by each benchmark in
// its own table, never as a goal line.

#include <cstdio>

namespace bench {

// Prints a goal on a time (milliseconds) and answers whether it was met.
inline bool printTimeGoal(const char* what, double ms, double ceilingMs)
{
    bool met = ms <= ceilingMs;
    std::printf("goal  %-46s %9.2f ms   at most %8.2f ms   ratio %5.2f  %s\n", what, ms, ceilingMs, ms / ceilingMs,
        met ? "met" : "not met");
    return met;
}

// Prints a time goal that has no figure (every run of it failed): not met.
inline bool printUnmeasuredTimeGoal(const char* what, double ceilingMs)
{
    std::printf("goal  %-46s %9s      at most %8.2f ms                 not met\n", what, "none", ceilingMs);
    return false;
}

// Prints a goal on the ratio ours / peer and answers whether it was met.
inline bool printRatioGoal(const char* what, double ratio, double ceiling)
{
    bool met = ratio <= ceiling;
    std::printf("goal  %-46s %9.2f x    at most %8.2f x                 %s\n", what, ratio, ceiling, met ? "met" : "not met");
    return met;
}

} // namespace bench
