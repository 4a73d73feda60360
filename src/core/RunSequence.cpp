#include "core/RunSequence.h"

#include "core/AsciiCase.h"
#include "core/PathParts.h"

#include <algorithm>
#include <utility>

namespace {

TRunStep StepOf(TRunStepKind kind)
{
    TRunStep step;
    step.Kind = kind;
    return step;
}

TRunEntry InUpperCase(TRunEntry entry)
{
    entry.Text = UpperCase(entry.Text);
    entry.Program = UpperCase(entry.Program);
    return entry;
}

// Nothing left to wait for but the look itself reads as the pause's end.
TRunWait RunWait(TReadinessWait wait)
{
    switch (wait) {
    case TReadinessWait::Program:
        return TRunWait::Program;
    case TReadinessWait::Processors:
        return TRunWait::Processors;
    case TReadinessWait::Pause:
    case TReadinessWait::Nothing:
        break;
    }
    return TRunWait::Pause;
}

}  // namespace

TRunSequence::TRunSequence(TRunItemSource source, TExpandEnvironment expand)
    : source_(source), entries_(source, expand)
{
}

void TRunSequence::Add(std::string item)
{
    if (item.empty()) {
        return;
    }
    if (source_ == TRunItemSource::CommandLine) {
        item = UpperCase(item);
    }
    // Whether an item is valid never depends on the environment: names are expanded only in a
    // command line's parts, once it has been split. The reading at load leaves them as written.
    const TRunItem parsed = ParseRunItem(item, source_, AsWritten);
    if (parsed.RunOption) {
        pace_.Apply(*parsed.RunOption);
    } else {
        entries_.Add(std::move(item));
    }
}

TRunStep TRunSequence::Begin(const TRunLook& look)
{
    nowMs_ = look.NowMs;
    pacing_.emplace(pace_.ReadinessLimitMs, nowMs_);
    if (pace_.ByReadiness) {
        pacing_->Look(nowMs_, look.Processors, true);
    }
    return Waiting();
}

void TRunSequence::Look(const TRunLook& look)
{
    nowMs_ = pace_.ByReadiness ? look.NowMs : std::max(look.NowMs, lookAskedForMs_);
    if (pace_.ByReadiness) {
        pacing_->Look(nowMs_, look.Processors, look.ProgramReady, look.ProgramTime);
    }
    if (endWait_ && endWait_->OverAt(nowMs_, look.ProgramEnded)) {
        endWait_.reset();
        // The next entry's pause counts from the end, as from a start.
        pacing_->Started(nowMs_);
    }
}

// The entry is taken off before it starts: one whose start fails is not tried again.
TRunStep TRunSequence::Next(const TRunsAlready& runsAlready, const TNetworkUp& networkUp)
{
    if (endWait_ || (entries_.Empty() ? PauseLeft() > 0 : !NextIsDue())) {
        return Waiting();
    }
    if (entries_.Empty()) {
        return StepOf(TRunStepKind::End);
    }
    if (WaitsForTheNetwork(networkUp)) {
        return WaitStep(TRunStepKind::Wait, TRunWait::Network, "Waiting for the network", PollMs);
    }
    TRunStep step = StepOf(TRunStepKind::Start);
    step.Entry = InUpperCase(entries_.TakeFirst());
    step.Entry.Options.Minimized = step.Entry.Options.Minimized || pace_.Minimized;
    step.Entry.Options.LowPriority = step.Entry.Options.LowPriority || pace_.LowPriority;
    if ((step.Entry.Options.Once || pace_.Once) && runsAlready(step.Entry)) {
        step.Kind = TRunStepKind::AlreadyRunning;
        step.Line = AlreadyRunningLine(step.Entry.Text);
        return step;
    }
    // Counted before the start itself, which may fail: the next entry still waits its pause.
    pacing_->Started(nowMs_);
    lastProgramName_ = ExtractFileName(step.Entry.Program);
    lastOptions_ = step.Entry.Options;
    if (pace_.ByReadiness) {
        step.LookWhenReadyWithinMs = pace_.ReadinessLimitMs;
    }
    return step;
}

TRunStep TRunSequence::Started(const TStartReport& report)
{
    if (lastOptions_.WaitsForEnd && report.ProcessReported) {
        endWait_.emplace(report.ReturnedMs, lastOptions_.WaitLimitMs);
    }
    return Waiting();
}

// The first entry's own pause, or the run's; once every entry is done with, the run's pause
// before the window closes.
std::uint32_t TRunSequence::PauseBeforeNext()
{
    if (!entries_.Empty() && entries_.First().Options.PauseMs) {
        return *entries_.First().Options.PauseMs;
    }
    return pace_.IntervalMs;
}

std::uint64_t TRunSequence::PauseLeft()
{
    return pacing_->PauseLeftMs(nowMs_, PauseBeforeNext());
}

bool TRunSequence::NextIsDue()
{
    if (!pace_.ByReadiness) {
        return PauseLeft() == 0;
    }
    return pacing_->WaitingFor(nowMs_, PauseBeforeNext()) == TReadinessWait::Nothing;
}

// The entry's own limit beats the run's. A network seen spends the run's limit too.
bool TRunSequence::WaitsForTheNetwork(const TNetworkUp& networkUp)
{
    const std::optional<std::uint32_t> own = entries_.First().Options.NetworkLimitMs;
    std::optional<std::uint32_t> limit = own;
    if (!limit && !runNetworkSpent_) {
        limit = pace_.NetworkLimitMs;
    }
    if (!limit) {
        return false;
    }
    if (!networkWaitFromMs_) {
        networkWaitFromMs_ = nowMs_;
    }
    const bool limitPassed = nowMs_ - *networkWaitFromMs_ >= *limit;
    if (!limitPassed && !networkUp()) {
        return true;
    }
    networkWaitFromMs_.reset();
    if (!own || !limitPassed) {
        runNetworkSpent_ = true;
    }
    return false;
}

// A run paced by pauses shows a status line only while a program's end holds it; it looks again
// when the pause is over. A run paced by readiness says what it waits for, and polls.
TRunStep TRunSequence::Waiting()
{
    if (endWait_) {
        return WaitStep(TRunStepKind::Wait, TRunWait::End, EndWaitText(lastProgramName_), PollMs);
    }
    const std::uint64_t pauseLeft = PauseLeft();
    if (entries_.Empty()) {
        if (!pace_.ByReadiness) {
            return WaitStep(TRunStepKind::Close, TRunWait::Pause, {}, pauseLeft);
        }
        return WaitStep(TRunStepKind::Close, TRunWait::Pause, pauseLeft > 0 ? ClosingText(pauseLeft) : "",
                        PollMs);
    }
    if (!pace_.ByReadiness) {
        return WaitStep(TRunStepKind::Wait, TRunWait::Pause, {}, pauseLeft);
    }
    const TReadinessWait wait = pacing_->WaitingFor(nowMs_, PauseBeforeNext());
    return WaitStep(TRunStepKind::Wait, RunWait(wait), ReadinessWaitText(wait, lastProgramName_, pauseLeft), PollMs);
}

TRunStep TRunSequence::WaitStep(TRunStepKind kind, TRunWait waitsFor, std::string status,
                                std::uint64_t lookAgainMs)
{
    TRunStep step = StepOf(kind);
    step.WaitsFor = waitsFor;
    step.Status = std::move(status);
    // At most a pause, which is 32 bits.
    step.LookAgainMs = static_cast<std::uint32_t>(lookAgainMs);
    lookAskedForMs_ = nowMs_ + lookAgainMs;
    return step;
}

std::string StartLine(std::string_view listed, bool found, unsigned long startError)
{
    if (!found) {
        return std::string(listed) + " Non exists";
    }
    if (startError != 0) {
        return std::string(listed) + " Start failed (error " + std::to_string(startError) + ")";
    }
    return std::string(listed);
}

std::string AlreadyRunningLine(std::string_view listed)
{
    return std::string(listed) + " Already running";
}
