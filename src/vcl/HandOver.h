// Following a start to the programs it handed over to, for a run paced by readiness.
#pragma once

#include "vcl/Handle.h"
#include "vcl/Process.h"
#include "vcl/Timer.h"

#include <cstdint>
#include <optional>
#include <vector>

// What a start handed over to: the process it made (or, where the shell reported none, the
// processes the start call itself made) and, as each of them ends, the processes it started
// while it ran, followed in turn as they end. A stub that starts the real program and ends is
// so waited through to that program; a process that ends having started nothing is done with.
class THandOver {
public:
    THandOver() = default;
    explicit THandOver(TStartedProgram started);

    // Whether every process it follows is ready for input, as ReadyForInput tells it; true once
    // they have all ended, or when there was none.
    bool Ready();
    // The processor time that the processes it follows, and what they started, have used so far
    // (see ProcessorTimeOfTree); none where the system's list does not answer.
    std::optional<std::uint64_t> ProcessorTime() const;
    // The process the start reported, if it reported one.
    const UniqueKernelHandle& Reported() const { return reported_; }
    // Posts `tick` once the process the start reported is ready (see PostWhenReadyForInput).
    void PostWhenReported(TTickRequest tick, std::uint32_t longestMs, std::uint32_t againAfterMs) const;

private:
    void FollowThoseThatEnded();

    UniqueKernelHandle reported_;
    std::vector<UniqueKernelHandle> followed_;
};
