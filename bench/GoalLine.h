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
#include <map>
#include <optional>
#include <string>

namespace bench {

// Each benchmark's time by its name, as RatioReporter keeps them.
using Times = std::map<std::string, double>;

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

// Prints a ratio goal that has no figure (no peer to compare with, or no run of either): not met.
inline bool printUnmeasuredRatioGoal(const char* what, double ceiling)
{
    std::printf("goal  %-46s %9s      at most %8.2f x                 not met\n", what, "none", ceiling);
    return false;
}

// The time of the benchmark OURS over that of PEER; nothing when either did not run (a
// --benchmark_filter left it out) or the peer's time is no time, where a quotient would be a
// nan or an infinity.
inline std::optional<double> timeRatio(const Times& times, const std::string& ours, const std::string& peer)
{
    auto a = times.find(ours);
    auto b = times.find(peer);
    if (a == times.end() || b == times.end() || !(b->second > 0))
        return std::nullopt;
    return a->second / b->second;
}

// Prints the goal on the ratio of two benchmarks' times, ours / peer, when both ran (timeRatio);
// answers whether it was printed and met.
inline bool printRatioGoal(
    const Times& times, const std::string& ours, const std::string& peer, const std::string& what, double ceiling)
{
    std::optional<double> ratio = timeRatio(times, ours, peer);
    return ratio && printRatioGoal(what.c_str(), *ratio, ceiling);
}

} // namespace bench
