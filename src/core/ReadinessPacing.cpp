#include "core/ReadinessPacing.h"

namespace {

std::string WholeSeconds(std::uint64_t milliseconds)
{
    return std::to_string((milliseconds + 999) / 1000) + " s";
}

}  // namespace

TReadinessPacing::TReadinessPacing(std::uint32_t longestWaitMs, std::uint64_t runStartMs)
    : longestWaitMs_(longestWaitMs), lastStartMs_(runStartMs), readySinceMs_(runStartMs)
{
}

// A clock read before the last start counts as that moment.
std::uint64_t TReadinessPacing::SinceLastStart(std::uint64_t nowMs) const
{
    return nowMs > lastStartMs_ ? nowMs - lastStartMs_ : 0;
}

std::uint64_t TReadinessPacing::PauseLeftMs(std::uint64_t nowMs, std::uint32_t pauseMs) const
{
    const std::uint64_t since = SinceLastStart(nowMs);
    return since >= pauseMs ? 0 : pauseMs - since;
}

void TReadinessPacing::Look(std::uint64_t nowMs, TProcessorTimes processors, bool programReady,
                            std::optional<std::uint64_t> programTime)
{
    load_.Add(nowMs, processors);
    if (!programReady) {
        readySinceMs_.reset();
        program_.clear();
        return;
    }
    if (!readySinceMs_) {
        readySinceMs_ = nowMs;
        program_.clear();
    }
    if (programTime) {
        program_.push_back({nowMs, *programTime});
        while (program_.size() > 2 && nowMs - program_[1].AtMs >= SettleSpanMs) {
            program_.erase(program_.begin());
        }
    }
}

// Over the last span: a time that went back (a process of the tree that ended took its time
// with it) reads as none used.
bool TReadinessPacing::ProgramQuiet() const
{
    if (program_.empty()) {
        return true;
    }
    const ProgramSample& newest = program_.back();
    for (auto from = program_.rbegin() + 1; from != program_.rend(); ++from) {
        const std::uint64_t spanMs = newest.AtMs - from->AtMs;
        if (spanMs >= SettleSpanMs) {
            const std::uint64_t used = newest.Time > from->Time ? newest.Time - from->Time : 0;
            return static_cast<double>(used) <=
                   ProgramQuietShare * static_cast<double>(spanMs * ProcessorTimeUnitsPerMs);
        }
    }
    return false;
}

// Before the first start there is no program of the run to settle: the other work is all there is
// to read, over the whole span.
bool TReadinessPacing::ProcessorsSettled(std::uint64_t nowMs) const
{
    if (!anyStarted_) {
        return load_.BusyShare(OtherWorkSpanMs, lastStartMs_).has_value();
    }
    if (nowMs < *readySinceMs_ + ProgramWatchMs || !ProgramQuiet()) {
        return false;
    }
    const std::optional<double> busy = load_.BusyShare(SettleSpanMs, *readySinceMs_);
    return busy && *busy <= otherWork_ + ProcessorQuietShare;
}

TReadinessWait TReadinessPacing::WaitingFor(std::uint64_t nowMs, std::uint32_t pauseMs) const
{
    if (PauseLeftMs(nowMs, pauseMs) > 0) {
        return TReadinessWait::Pause;
    }
    if (SinceLastStart(nowMs) >= longestWaitMs_) {
        return TReadinessWait::Nothing;
    }
    if (!readySinceMs_) {
        return TReadinessWait::Program;
    }
    if (!ProcessorsSettled(nowMs)) {
        return TReadinessWait::Processors;
    }
    return TReadinessWait::Nothing;
}

// After a start that the longest wait forced, whatever kept the processors busy meanwhile, a
// program that never settled or other work that rose, is the other work from then on: the next
// start is not held to the limit by it again. Where the looks cover less than the span, the
// measure taken at the last start stands.
void TReadinessPacing::Started(std::uint64_t nowMs)
{
    const std::uint64_t from = readySinceMs_.value_or(lastStartMs_);
    std::optional<double> busy = load_.BusyShare(OtherWorkSpanMs, from);
    if (!busy) {
        busy = load_.BusyShare(SettleSpanMs, from);
    }
    if (busy) {
        otherWork_ = *busy;
    }
    lastStartMs_ = nowMs;
    anyStarted_ = true;
    readySinceMs_.reset();
    program_.clear();
}

std::string ReadinessWaitText(TReadinessWait wait, std::string_view program, std::uint64_t pauseLeftMs)
{
    switch (wait) {
    case TReadinessWait::Pause:
        return "Next program in " + WholeSeconds(pauseLeftMs);
    case TReadinessWait::Program:
        return "Waiting for " + std::string(program) + " to be ready";
    case TReadinessWait::Processors:
        return "Waiting for the processors to quiet down";
    case TReadinessWait::Nothing:
        break;
    }
    return {};
}

std::string ClosingText(std::uint64_t pauseLeftMs)
{
    return "Closing in " + WholeSeconds(pauseLeftMs);
}
