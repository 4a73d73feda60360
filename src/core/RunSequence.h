// A run: the entries still to start and the rules that say, at each look at the machine, what
// the main window does next: start an entry, list one as running already, wait, close, or end.
#pragma once

#include "core/EndWait.h"
#include "core/ProcessorLoad.h"
#include "core/ReadinessPacing.h"
#include "core/RunItem.h"
#include "core/RunOption.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// What the window sees of the machine at one look. Times are milliseconds on a clock that never
// goes back.
struct TRunLook {
    std::uint64_t NowMs = 0;
    // Read only in a run paced by readiness (see PacedByReadiness).
    TProcessorTimes Processors;
    // Whether the program started last, or what it handed over to, is ready for input, and the
    // processor time it and what it started have used (see ProcessorTimeOfTree), where the
    // system tells it; also read only in a run paced by readiness.
    bool ProgramReady = true;
    std::optional<std::uint64_t> ProgramTime;
    // Whether the program a "/WAIT" entry holds the run for has ended; read only while one does
    // (see WaitsForAnEnd).
    bool ProgramEnded = false;
};

// Whether the program of an entry that starts only once runs already; asked only of the entry
// whose turn has come.
using TRunsAlready = std::function<bool(const TRunEntry&)>;
// Whether the machine has a network (see HasNetwork); asked only while an entry whose turn has
// come waits for one.
using TNetworkUp = std::function<bool()>;

enum class TRunStepKind {
    Start,           // start Entry, then tell Started what came of it
    AlreadyRunning,  // add Line to the list: Entry is done with, and the next step follows at once
    Wait,            // show Status, and look again within LookAgainMs
    Close,           // every entry is done with: show Status, and look again within LookAgainMs
    End,             // the run is over: the window closes
};

// What a Wait step waits for.
enum class TRunWait {
    Pause,       // the next entry's pause since the last start (0 when nothing else holds it)
    Program,     // the program started last to be ready
    Processors,  // the processors to settle
    End,         // the program a "/WAIT" entry started to end
    Network,     // the machine to have a network
};

struct TRunStep {
    TRunStepKind Kind = TRunStepKind::Wait;
    // Start, AlreadyRunning: the entry, its Text and Program upper-cased, as every entry is
    // before use; its Arguments as written; Minimized and LowPriority set by its own options or
    // the run's.
    TRunEntry Entry;
    // AlreadyRunning: the list's line for it.
    std::string Line;
    // Wait: what for.
    TRunWait WaitsFor = TRunWait::Pause;
    // Wait, Close: the line under the list; empty for none.
    std::string Status;
    // Wait, Close: when to look again at the latest, 0 for as soon as the system can.
    std::uint32_t LookAgainMs = 0;
    // Start, in a run paced by readiness: look again once the program is ready, or once this
    // long has passed, and again SettledLookMs after that (see PostWhenReadyForInput).
    std::optional<std::uint32_t> LookWhenReadyWithinMs;
};

// What came of a Start step.
struct TStartReport {
    // The system reported the process it started, which a "/WAIT" entry waits for.
    bool ProcessReported = false;
    // When the start call returned: a "/WAIT" counts from then, since an administrator prompt
    // may hold the call.
    std::uint64_t ReturnedMs = 0;
};

// How often a run paced by readiness, or held by a "/WAIT", looks at the machine: often enough
// that a start follows the processors' quiet or a program's end closely, seldom enough to cost
// next to nothing. The program started last also says itself when it is ready.
inline constexpr std::uint32_t PollMs = 50;
// The second look after a program's readiness comes a little after the watch that follows it, so
// that it finds the watch over however late the first one was taken.
inline constexpr std::uint32_t SettledLookMs = ProgramWatchMs + 5;

// The run, built from its items (see ParseRunItem) and then driven look by look:
//  - an entry is due once its pause (its own or the run's) has passed since the last start, the
//    run's start or the end of a "/WAIT"; in a run paced by readiness ("/IDLE") then once the
//    program started last is ready and the processors have settled, or at the latest once the
//    longest wait has passed since the last start;
//  - a due entry that waits for the network ("/NET", its own or the run's) waits at most its
//    limit for one from the first look it was due at, and then starts all the same; the run's
//    "/NET" is spent once a network has been seen or its limit has passed, and no later entry
//    waits for it;
//  - a due entry that starts only once ("/ONCE") and whose program runs already is listed as
//    such and takes no pause: the next entry is due by the same rule at the same look;
//  - at most one entry starts at a look; a "/WAIT" entry whose start reported a process holds
//    every later look until that process has ended, or its limit has passed;
//  - once every entry is done with, the run ends one run's pause after the last start.
// A run paced by pauses is looked at only when the timer it asked for ticks: a tick keeps its
// timer's period, which the clock may read a little short after a tick that came late, so such
// a look counts as the moment the run asked for.
class TRunSequence {
public:
    // The items come from `source`; `expand` expands the environment's names of a command line
    // when its turn comes.
    TRunSequence(TRunItemSource source, TExpandEnvironment expand);

    // One item, read at once so that a misspelt option stops the run before anything starts: an
    // option for the whole run is applied (the last of each kind wins, wherever it stands), an
    // entry kept as written and read again at its turn. A command-line argument is upper-cased
    // first; an empty line of Zemko.CFG is no item. Throws as ParseRunItem does.
    void Add(std::string item);
    // Before Begin: whether no entry was added, so that there is nothing to run.
    bool Empty() const noexcept { return entries_.Empty(); }

    bool PacedByReadiness() const noexcept { return pace_.ByReadiness; }
    bool WaitsForAnEnd() const noexcept { return endWait_.has_value(); }

    // The run starts, once every item is added: what it waits for first.
    TRunStep Begin(const TRunLook& look);
    // A look at the machine, then its steps: Next until it answers anything but AlreadyRunning,
    // and after a Start, Started.
    void Look(const TRunLook& look);
    TRunStep Next(const TRunsAlready& runsAlready, const TNetworkUp& networkUp);
    // What came of the Start step just taken, and the wait that follows it. A start that failed
    // before it could report (an exception) needs no report: it counts as started, its program
    // not waited for.
    TRunStep Started(const TStartReport& report);

private:
    std::uint32_t PauseBeforeNext();
    std::uint64_t PauseLeft();
    bool NextIsDue();
    bool WaitsForTheNetwork(const TNetworkUp& networkUp);
    TRunStep Waiting();
    TRunStep WaitStep(TRunStepKind kind, TRunWait waitsFor, std::string status, std::uint64_t lookAgainMs);

    TRunItemSource source_;
    TRunPace pace_;
    TRunList entries_;
    std::optional<TReadinessPacing> pacing_;
    std::optional<TEndWait> endWait_;
    // The time of the look being answered, and of the next one that a run paced by pauses asked
    // its timer for.
    std::uint64_t nowMs_ = 0;
    std::uint64_t lookAskedForMs_ = 0;
    // Since when the entry whose turn has come has waited for a network, and whether the run's
    // "/NET" is spent.
    std::optional<std::uint64_t> networkWaitFromMs_;
    bool runNetworkSpent_ = false;
    // The file name of the entry started last, which the status line names, and its options.
    std::string lastProgramName_;
    TEntryOptions lastOptions_;
};

// The list's line for an entry whose start was tried: the entry as `listed`, followed by
// " Non exists" when no file of its name was found, or by " Start failed (error N)" when the
// system would not start it.
std::string StartLine(std::string_view listed, bool found, unsigned long startError);
// The list's line for an entry not started because its program runs already.
std::string AlreadyRunningLine(std::string_view listed);
