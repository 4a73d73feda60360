#include "core/ProcessorLoad.h"

void TProcessorLoad::Add(std::uint64_t nowMs, TProcessorTimes times)
{
    samples_.push_back({nowMs, times});
    // The oldest sample goes once the next one is old enough to start the span on its own.
    while (samples_.size() >= 2 && nowMs - samples_[1].AtMs >= spanMs_) {
        samples_.pop_front();
    }
}

std::optional<double> TProcessorLoad::BusyShare() const
{
    if (samples_.size() < 2 || samples_.back().AtMs - samples_.front().AtMs < spanMs_) {
        return std::nullopt;
    }
    const TProcessorTimes& from = samples_.front().Times;
    const TProcessorTimes& to = samples_.back().Times;
    if (to.Total <= from.Total || to.Idle < from.Idle) {
        return 0.0;
    }
    const std::uint64_t total = to.Total - from.Total;
    const std::uint64_t idle = to.Idle - from.Idle;
    return idle >= total ? 0.0 : static_cast<double>(total - idle) / static_cast<double>(total);
}
