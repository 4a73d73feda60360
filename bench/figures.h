// The benchmark's figures: which runs each one takes, and how a figure comes out of a run.
#pragma once

#include "launch_run.h"

#include <cstddef>
#include <string>
#include <vector>

namespace zemko_bench {

// How large the runs are: the full bench, or its smoke run's scaled-down copy.
struct Scale {
    std::size_t rounds = 5;          // rounds of the quick figures
    std::size_t slowRounds = 3;      // rounds of pacing, idle and one tick, seconds a run each
    std::size_t pacingStarts = 100;
    unsigned pacingIntervalMs = 100;
    std::size_t mediumList = 10000;
    std::size_t largeList = 100000;
    std::size_t tickEntries = 3000;
    std::size_t tickWindow = 300;
    unsigned idleIntervalMs = 10000;
    std::size_t longLineBytes = 1 << 20;
};

Scale SmokeScale();

// The lines that lists are made of. Paths are in capitals, as Zemko turns them: both launchers
// then look up the same names.
std::string TargetEntry(const std::wstring& target);
std::string MissingEntry(std::size_t number);

// A list of /0 with the target first and count - 1 missing programs after it.
std::vector<std::string> LoadingList(const std::wstring& target, std::size_t count);
// Pacing: count starts of the target at the interval.
std::vector<std::string> PacingList(const std::wstring& target, std::size_t count, unsigned intervalMs);
// One tick: entries entries at /0, missing but for the target at 0, window, entries - 1 - window and
// entries - 1, so that two stretches of window ticks are timed, one at each end.
std::vector<std::string> TickList(const std::wstring& target, std::size_t entries, std::size_t window);
// The target, then one line of lineBytes characters.
std::vector<std::string> LongLineList(const std::wstring& target, std::size_t lineBytes);

// Offsets of each start from k * interval, the first start being k = 0, in ms.
std::vector<double> PacingOffsets(const RunResult& run, unsigned intervalMs);
double Spread(const std::vector<double>& offsets);
// The distance from 0 within which percent of the offsets lie (the nearest rank).
double PercentileDistance(const std::vector<double>& offsets, double percent);
// The least-squares slope of the offsets over the run, times its length: how far the run drifts.
double Drift(const std::vector<double>& offsets);
// The launcher's end against (N + 1) * interval after the timer was set, which is taken as one
// interval before the first start.
double EndOfRun(const RunResult& run, unsigned intervalMs);

double Median(std::vector<double> values);

}  // namespace zemko_bench
