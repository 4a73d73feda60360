// The benchmark's figures: which runs each one takes, and how a figure comes out of a run.
#pragma once

#include "launch_run.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zemko_bench {

// How large the runs are: the full bench, or its smoke run's scaled-down copy.
struct Scale {
    std::size_t rounds = 5;          // rounds of the quick figures
    // Paired rounds of the start-up, each running Zemko and both references once. Single rounds'
    // differences spread over some 30 ms under Wine: at 600 rounds the median's 95 % interval is
    // 2 to 3 ms either side, so that two runs agree within 3 ms (200 rounds gave 5 ms), but a
    // goal of 2 ms needs it within about 1 ms, which took 1,500.
    std::size_t startUpRounds = 1500;
    std::size_t slowRounds = 3;      // rounds of pacing, idle and one tick, seconds a run each
    std::size_t pacingStarts = 100;
    unsigned pacingIntervalMs = 100;
    std::size_t mediumList = 10000;
    std::size_t largeList = 100000;
    std::size_t tickEntries = 3000;
    std::size_t tickWindow = 300;
    unsigned idleIntervalMs = 10000;
    std::size_t longLineBytes = 1 << 20;
    std::size_t stormRounds = 3;     // rounds of the logon storms, each all of their runs
    unsigned stormReadinessLimitMs = 0;  // the quiet storm's /IDLE limit; 0 for Zemko's own
    // The storm on a busy machine: the share of every processor the bench's background program
    // keeps busy.
    unsigned busyMachinePercent = 30;
    // The storm that contends: how long each program computes on every processor before it is
    // ready, in the order of its list. Mixed, as the quiet storm's are, the first one short: the
    // first program paced by readiness is ready in its own time, where at once it shares the
    // processors with all the others.
    std::vector<unsigned> contendingWorkMs{300, 1200, 200, 800, 400, 600, 250, 500};
    // The storm whose programs work just after their readiness: how long each computes on every
    // processor, beginning 100 ms after its first wait for messages, as many programs begin their
    // real work a moment after their window.
    std::vector<unsigned> lateWorkMs{300, 500, 200, 400, 250, 350, 150, 450};
    // The /IDLE limit of the busy, contending and stub storms: longer than the slowest program
    // takes to be ready on a busy machine, short enough that a storm whose every start waits it
    // takes under a minute, where Zemko's own minute would take eight.
    unsigned otherStormsReadinessLimitMs = 6000;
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

// Two programs run once each in the same rounds: what the first takes beyond the second, round
// by round. A single round's difference carries the machine's noise of that moment (20 to 70 ms
// under Wine); their median is what the rounds agree on, and it narrows with the rounds, where
// the quartiles, the spread of the rounds themselves, do not.
struct PairedDifference {
    std::size_t rounds = 0;
    double median = 0;
    double lowerQuartile = 0;
    double upperQuartile = 0;
    // Where the median of all such rounds lies, with 95 % confidence: between two of the sorted
    // differences, by their ranks alone, whatever the noise's distribution.
    double medianLeast = 0;
    double medianMost = 0;
};

PairedDifference PairedDifferences(const std::vector<double>& first, const std::vector<double>& second);

// Whether the first program takes at most `most` beyond the second: "yes" or "no" once the
// median's interval lies on one side of it, "not resolved" while it holds it.
std::string AtMostVerdict(const PairedDifference& difference, double most);

// The order a round runs programs in: turned by one each round, so that each program runs first,
// into whatever the last round left behind, as often as the others.
std::vector<std::size_t> RoundOrder(std::size_t round, std::size_t programs);

// The logon storm: programs that get ready for input a set time after they start, listed at once.

// How long each of the storm's programs takes to get ready, in the order of its list.
const std::vector<unsigned>& StormReadinessMs();

// One of the storm's programs in a run, times from the start call; -1: not seen.
struct StormProgram {
    unsigned readinessMs = 0;     // what it takes by its own clock, from its file name: asleep, or
                                  // computing on every processor
    double startMs = -1;          // the launcher's start of it: the creation of its process, or of
                                  // the stub that started it
    double readyMs = -1;          // its first wait for messages
    double programStartMs = -1;   // where a stub started it, its own process's creation
    double workUntilMs = -1;      // a program that works after its readiness: when it stopped;
                                  // -1 where it had not by the run's end
};

// The processors' times added up over all of them, as GetSystemTimes gives them, at a moment.
struct ProcessorSample {
    double atMs = 0;
    double idleMs = 0;
    double totalMs = 0;  // kernel and user time, the kernel's time holding the idle time
};

struct StormRun {
    double launcherReadyMs = -1;              // the launcher's own first wait for messages
    std::vector<StormProgram> programs;       // in the order they started
    std::vector<ProcessorSample> processors;  // from before the start call to the run's end
};

// The processors are quiet at a sample when at most 15 % of their time was busy over the 500 ms
// before it; a sample with no sample that far back is not quiet.
inline constexpr double QuietWindowMs = 500;
inline constexpr double QuietBusyShare = 0.15;
inline constexpr double ProcessorSampleEveryMs = 50;

// The busy share of the processors' time over the quiet window before each sample; -1 where
// there is no sample that far back.
std::vector<double> BusyShares(const std::vector<ProcessorSample>& samples);

double LastReadyMs(const StormRun& run);
// The largest number of programs started and not yet ready at one moment.
std::size_t MostStartingAtOnce(const StormRun& run);
// Of a storm whose programs work after their readiness: the starts made before the program
// started before them had finished that work, or while it had still not finished it when the
// run ended.
std::size_t StartsDuringTheWorkBefore(const StormRun& run);
// The time, up to the last start, in which the launcher and every program started were ready
// and the processors quiet: what the run lost waiting for nothing.
double LostWaitingMs(const StormRun& run);
// The share of the run, from the start call to the last ready, in which the processors were quiet.
double QuietShare(const StormRun& run);

// The busy share of the processors over the quiet window up to the start call, what a launcher
// that samples them from before its start knows of the machine; -1 when the samples do not reach
// back that far.
double BusyShareBeforeStart(const StormRun& run);

// A program's load: from its own process's creation (not its stub's) to its ready; -1 while it is
// not ready.
double LoadMs(const StormProgram& program);
// The first program ready, from the start call; -1 when none is.
double FirstReadyMs(const StormRun& run);

// A launcher paced by readiness looks every 50 ms whether its longest wait has passed: a start
// it made for that reason comes at most a look after the wait, and its creation time, which the
// system records, may read a little early against the launcher's clock.
inline constexpr double LongestWaitEarlyMs = 25;

// The starts that came the longest wait or later after the start before them, the first after
// the start call (the launcher's own wait begins later still): those the launcher made because
// it would wait no longer, not because the machine was ready.
std::size_t StartsAtTheLongestWait(const StormRun& run, double longestWaitMs);

// The next start after that of run.programs[index], less that program's ready: below 0 when the
// launcher went on before the program was ready. None when nothing started after it, or it is
// not ready.
std::optional<double> NextStartAfterReadyMs(const StormRun& run, std::size_t index);

}  // namespace zemko_bench
