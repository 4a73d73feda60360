#include "vcl/HandOver.h"

#include "vcl/ProcessList.h"

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <utility>

// The process the start reported is followed through a handle of its own, which goes once it has
// ended; the reported one stays, for whoever waits for that end.
THandOver::THandOver(TStartedProgram started)
    : reported_(std::move(started.Process)), followed_(std::move(started.MadeByTheCall))
{
    if (reported_) {
        if (UniqueKernelHandle followed = DuplicateOwnHandle(reported_.Get())) {
            followed_.push_back(std::move(followed));
        }
    }
}

bool THandOver::Ready()
{
    FollowThoseThatEnded();
    return std::all_of(followed_.begin(), followed_.end(),
                       [](const UniqueKernelHandle& process) { return ReadyForInput(process); });
}

// The list of running processes is read only when one has ended, which is seldom, and once for
// all of them: children that have ended too are followed to theirs from the same list.
void THandOver::FollowThoseThatEnded()
{
    std::vector<TProcessEntry> running;
    bool listed = false;
    for (auto process = followed_.begin(); process != followed_.end();) {
        if (!HasEnded(*process)) {
            ++process;
            continue;
        }
        if (!listed) {
            running = RunningProcesses();
            listed = true;
        }
        std::vector<UniqueKernelHandle> children =
            ChildrenOf(GetProcessId(process->Get()), LifeOf(*process), running);
        const auto at = followed_.erase(process) - followed_.begin();
        followed_.insert(followed_.begin() + at, std::make_move_iterator(children.begin()),
                         std::make_move_iterator(children.end()));
        process = followed_.begin() + at;
    }
}

std::optional<std::uint64_t> THandOver::ProcessorTime() const
{
    const std::vector<TProcessSample> running = ProcessSamples();
    if (running.empty()) {
        return std::nullopt;
    }
    std::vector<std::uint32_t> roots;
    for (const UniqueKernelHandle& process : followed_) {
        roots.push_back(GetProcessId(process.Get()));
    }
    return ProcessorTimeOfTree(roots, running);
}

void THandOver::PostWhenReported(TTickRequest tick, std::uint32_t longestMs, std::uint32_t againAfterMs) const
{
    if (reported_) {
        PostWhenReadyForInput(reported_, tick, longestMs, againAfterMs);
    }
}
