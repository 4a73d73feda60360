// When a run paced by readiness starts its next program, and what it tells the user meanwhile.
#pragma once

#include "core/ProcessorLoad.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Once the program started last is ready, the processors must settle before the next start:
//  - the program itself, what it handed over to and what they started must keep to at most
//    ProgramQuietShare of one processor over the last SettleSpanMs, and the run watches them so
//    for ProgramWatchMs after that readiness at least: many programs begin their real work a
//    moment after their window (a timer, a message they post to themselves), and work on one
//    thread of a machine of many processors is all but lost in the machine's share;
//  - and the machine's share over the last SettleSpanMs, all of it after that readiness, may be
//    at most ProcessorQuietShare more than the other work the machine did before that start:
//    work that the program hands to other processes (a service, a broker) shows only there.
// On an idle machine the machine's share is ProcessorQuietShare itself: one processor of four
// kept busy (25 %) holds the start, as does any busy processor of two or three.
// The span is long enough to hold four to six of the ticks of 10 to 16 ms that the system counts
// processor time in. The watch sees work that begins up to 100 ms after readiness once it has
// run a span's worth; it is short because a run pays it at every start, in a run of programs
// that are ready at once most of what Zemko adds to their own start-up times.
inline constexpr double ProcessorQuietShare = 0.15;
inline constexpr std::uint64_t SettleSpanMs = 60;
inline constexpr double ProgramQuietShare = 0.2;
inline constexpr std::uint64_t ProgramWatchMs = 150;
// Processor time is counted in 100-ns units.
inline constexpr std::uint64_t ProcessorTimeUnitsPerMs = 10000;
// The other work is read over up to this long before a start, never from before the program
// started last got ready (or before the run's start), so that its own loading is not counted.
// The first start waits until the run has read it over the whole span.
inline constexpr std::uint64_t OtherWorkSpanMs = 500;

// What the next start waits for.
enum class TReadinessWait {
    Nothing,     // it may start now
    Pause,       // the pause since the last start has not passed
    Program,     // the program started last is not ready for input
    Processors,  // the processors have not settled
};

// The next program starts once its pause has passed since the last start (or the run's start),
// then as soon as the program started last is ready and the processors have settled since, and
// at the latest once the longest wait has passed since that start. Times are milliseconds on a
// clock that never goes back. The pause is the next entry's, handed in at each question: an
// entry may have one of its own.
class TReadinessPacing {
public:
    TReadinessPacing(std::uint32_t longestWaitMs, std::uint64_t runStartMs);

    // One look at the machine at `nowMs`, the first one at the run's start: the processors'
    // counters, whether the program started last (or what it handed over to) is ready, and the
    // processor time it and what it started have used (see ProcessorTimeOfTree), where the
    // system tells it; without it, the machine's share alone tells whether it works. Its
    // readiness counts from the first look that finds it ready, and starts again at the next one
    // after a look that does not.
    void Look(std::uint64_t nowMs, TProcessorTimes processors, bool programReady,
              std::optional<std::uint64_t> programTime = std::nullopt);
    TReadinessWait WaitingFor(std::uint64_t nowMs, std::uint32_t pauseMs) const;
    // What is left of the pause, 0 once it has passed.
    std::uint64_t PauseLeftMs(std::uint64_t nowMs, std::uint32_t pauseMs) const;
    // A program is started at `nowMs`: what the processors did since the program before it got
    // ready (or since that start, when it never did) is the other work the next start is
    // measured against.
    void Started(std::uint64_t nowMs);
    // The share of the processors' time that other work took, as last measured at a start.
    double OtherWork() const { return otherWork_; }

private:
    struct ProgramSample {
        std::uint64_t AtMs;
        std::uint64_t Time;
    };

    std::uint64_t SinceLastStart(std::uint64_t nowMs) const;
    bool ProcessorsSettled(std::uint64_t nowMs) const;
    bool ProgramQuiet() const;

    std::uint32_t longestWaitMs_;
    std::uint64_t lastStartMs_;
    bool anyStarted_ = false;
    std::optional<std::uint64_t> readySinceMs_;
    double otherWork_ = 0.0;
    TProcessorLoad load_{OtherWorkSpanMs};
    // The program's processor time since its readiness: the span's worth, and the newest sample
    // older than that.
    std::vector<ProgramSample> program_;
};

// The line the main window shows under the list while the next start waits: "Next program in
// 2 s", "Waiting for MAIL.EXE to be ready" (`program` is the file started last), "Waiting for
// the processors to quiet down"; empty when nothing is waited for. Seconds are rounded up, so
// that "0 s" is never shown while there is still a wait.
std::string ReadinessWaitText(TReadinessWait wait, std::string_view program, std::uint64_t pauseLeftMs);

// The same line once the last program has started and the window waits one pause to close.
std::string ClosingText(std::uint64_t pauseLeftMs);
