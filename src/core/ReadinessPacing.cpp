#include "core/ReadinessPacing.h"

namespace {

std::string WholeSeconds(std::uint64_t milliseconds)
{
    return std::to_string((milliseconds + 999) / 1000) + " s";
}

}  // namespace

TReadinessPacing::TReadinessPacing(std::uint32_t pauseMs, std::uint32_t longestWaitMs,
                                   std::uint64_t runStartMs)
    : pauseMs_(pauseMs), longestWaitMs_(longestWaitMs), lastStartMs_(runStartMs)
{
}

// A clock read before the last start counts as that moment.
std::uint64_t TReadinessPacing::SinceLastStart(std::uint64_t nowMs) const
{
    return nowMs > lastStartMs_ ? nowMs - lastStartMs_ : 0;
}

std::uint64_t TReadinessPacing::PauseLeftMs(std::uint64_t nowMs) const
{
    const std::uint64_t since = SinceLastStart(nowMs);
    return since >= pauseMs_ ? 0 : pauseMs_ - since;
}

TReadinessWait TReadinessPacing::WaitingFor(std::uint64_t nowMs, bool programReady,
                                            bool processorsQuiet) const
{
    if (PauseLeftMs(nowMs) > 0) {
        return TReadinessWait::Pause;
    }
    if (SinceLastStart(nowMs) >= longestWaitMs_) {
        return TReadinessWait::Nothing;
    }
    if (!programReady) {
        return TReadinessWait::Program;
    }
    if (!processorsQuiet) {
        return TReadinessWait::Processors;
    }
    return TReadinessWait::Nothing;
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
