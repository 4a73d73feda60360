// How busy the processors have been lately, from samples of the system's processor times.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

// The system's processor times summed over all processors since it started, in any one unit:
// the time spent idle, and all the time (idle included).
struct TProcessorTimes {
    std::uint64_t Idle = 0;
    std::uint64_t Total = 0;
};

// Keeps the samples of the last `spanMs` milliseconds, and the newest one older than that.
class TProcessorLoad {
public:
    explicit TProcessorLoad(std::uint64_t spanMs) : spanMs_(spanMs) {}

    // A sample taken at `nowMs` on a clock that never goes back.
    void Add(std::uint64_t nowMs, TProcessorTimes times);

    // The share of all processors' time that was busy from the newest sample at least the span
    // old to the newest sample, from 0 to 1; none until the samples cover the span. Counters
    // that did not move, or went back, read as idle.
    std::optional<double> BusyShare() const;

private:
    struct Sample {
        std::uint64_t AtMs;
        TProcessorTimes Times;
    };

    std::uint64_t spanMs_;
    std::deque<Sample> samples_;
};
