// A made-up machine for the pacing tests: 4 processors, each with 1000 units of time per
// millisecond, whose busy share the test sets from one look to the next.
#pragma once

#include "core/ProcessorLoad.h"

#include <cmath>
#include <cstdint>

class MadeUpMachine {
public:
    // Busy `share` of all processors' time from the last look until `nowMs`.
    TProcessorTimes Until(std::uint64_t nowMs, double share)
    {
        const std::uint64_t units = 4 * 1000 * (nowMs - atMs_);
        times_.Total += units;
        times_.Idle += units - static_cast<std::uint64_t>(std::llround(share * static_cast<double>(units)));
        atMs_ = nowMs;
        return times_;
    }

private:
    std::uint64_t atMs_ = 0;
    TProcessorTimes times_;
};
