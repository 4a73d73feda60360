#include "core/RunSequence.h"

#include "core/Exceptions.h"

#include "MadeUpMachine.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// One look at the machine, and the steps it should lead to.
struct Look {
    std::uint64_t atMs;
    std::string expected;
    double busy = 0.02;  // the processors' share since the look before
    bool ready = true;   // the program started last is ready
    bool ended = false;  // the program a "/WAIT" holds the run for has ended
    bool network = true;  // the machine has a network
};

// A run of Zemko.CFG lines, from 0 ms on.
struct RunCase {
    const char* what;
    std::vector<std::string> items;
    std::string begin;  // what the run waits for first
    std::vector<Look> looks;
    std::set<std::string> running = {};  // the programs that run already
    bool reported = true;  // whether each start reports its process
    std::uint64_t startCallMs = 0;  // how long each start call takes
};

const char* WaitName(TRunWait wait)
{
    switch (wait) {
    case TRunWait::Pause:
        return "pause";
    case TRunWait::Program:
        return "program";
    case TRunWait::Processors:
        return "processors";
    case TRunWait::End:
        return "end";
    case TRunWait::Network:
        return "network";
    }
    return "?";
}

TRunLook LookAt(std::uint64_t ms, TProcessorTimes processors, bool ready = true, bool ended = false)
{
    TRunLook look;
    look.NowMs = ms;
    look.Processors = processors;
    look.ProgramReady = ready;
    look.ProgramEnded = ended;
    return look;
}

std::string Quoted(const std::string& status)
{
    return status.empty() ? "" : " '" + status + "'";
}

std::string Describe(const TRunStep& step)
{
    switch (step.Kind) {
    case TRunStepKind::Start:
        return "start " + step.Entry.Text + (step.Entry.Options.Minimized ? " min" : "") +
               (step.Entry.Options.LowPriority ? " low" : "");
    case TRunStepKind::AlreadyRunning:
        return "'" + step.Line + "'";
    case TRunStepKind::Wait:
        return std::string("wait ") + WaitName(step.WaitsFor) + " " + std::to_string(step.LookAgainMs) +
               Quoted(step.Status);
    case TRunStepKind::Close:
        return "close " + std::to_string(step.LookAgainMs) + Quoted(step.Status);
    case TRunStepKind::End:
        return "end";
    }
    return "?";
}

// The steps of one look as the window takes them, "; " between two.
std::string StepsAt(TRunSequence& run, MadeUpMachine& machine, const RunCase& c, const Look& look)
{
    run.Look(LookAt(look.atMs, machine.Until(look.atMs, look.busy), look.ready, look.ended));
    const TRunsAlready runsAlready = [&c](const TRunEntry& entry) { return c.running.count(entry.Program) > 0; };
    const TNetworkUp networkUp = [&look] { return look.network; };
    std::string steps;
    for (;;) {
        const TRunStep step = run.Next(runsAlready, networkUp);
        steps += (steps.empty() ? "" : "; ") + Describe(step);
        if (step.Kind == TRunStepKind::Start) {
            steps += "; " + Describe(run.Started({c.reported, look.atMs + c.startCallMs}));
        }
        if (step.Kind != TRunStepKind::AlreadyRunning) {
            return steps;
        }
    }
}

std::string Unexpanded(std::string_view text)
{
    return std::string(text);
}

void Check(const RunCase& c)
{
    SCOPED_TRACE(c.what);
    TRunSequence run(TRunItemSource::ConfigFile, Unexpanded);
    for (const std::string& item : c.items) {
        run.Add(item);
    }
    MadeUpMachine machine;
    EXPECT_EQ(Describe(run.Begin(LookAt(0, machine.Until(0, 0)))), c.begin);
    for (const Look& look : c.looks) {
        SCOPED_TRACE(look.atMs);
        EXPECT_EQ(StepsAt(run, machine, c, look), look.expected);
    }
}

TEST(RunSequence, ARunPacedByPausesStartsEachEntryItsPauseAfterTheLastStart)
{
    const RunCase cases[] = {
        {"the run's pause, and the close one pause after the last start",
            {"/1000", "A.EXE", "B.EXE"}, "wait pause 1000",
            {{1000, "start A.EXE; wait pause 1000"}, {2000, "start B.EXE; close 1000"}, {3000, "end"}}},
        {"a tick that the clock reads short of the pause is the moment the run asked for",
            {"/1000", "A.EXE", "B.EXE"}, "wait pause 1000",
            {{1000, "start A.EXE; wait pause 1000"}, {1990, "start B.EXE; close 1000"}, {2995, "end"}}},
        {"an entry's own pause beats the run's, for that entry alone",
            {"/1000", "A.EXE", "/300 B.EXE", "C.EXE"}, "wait pause 1000",
            {{1000, "start A.EXE; wait pause 300"}, {1300, "start B.EXE; wait pause 1000"},
                {2300, "start C.EXE; close 1000"}, {3300, "end"}}},
        {"the first entry's own pause counts from the run's start", {"/200 A.EXE"}, "wait pause 200",
            {{200, "start A.EXE; close 1000"}, {1200, "end"}}},
        {"the last pause of the run applies to the whole run", {"/500", "A.EXE", "/300"}, "wait pause 300",
            {{300, "start A.EXE; close 300"}, {600, "end"}}},
        {"no pause: one start per look", {"/0", "A.EXE", "B.EXE"}, "wait pause 0",
            {{10, "start A.EXE; wait pause 0"}, {20, "start B.EXE; close 0"}, {30, "end"}}},
        {"entries are upper-cased, as every entry is", {"/100", "c:\\apps\\a.exe"}, "wait pause 100",
            {{100, "start C:\\APPS\\A.EXE; close 100"}, {200, "end"}}},
        {"every entry missing: each start reports nothing, and nothing is waited for",
            {"/1000", "/WAIT A.EXE", "B.EXE"}, "wait pause 1000",
            {{1000, "start A.EXE; wait pause 1000"}, {2000, "start B.EXE; close 1000"}, {3000, "end"}}, {},
            false},
    };
    for (const RunCase& c : cases) {
        Check(c);
    }
}

TEST(RunSequence, AnEntryWhoseProgramRunsAlreadyIsListedAndTakesNoPause)
{
    const RunCase cases[] = {
        {"the run's /ONCE, the first entry running", {"/ONCE", "/1000", "A.EXE", "B.EXE", "C.EXE"},
            "wait pause 1000",
            {{1000, "'A.EXE Already running'; start B.EXE; wait pause 1000"}, {2000, "start C.EXE; close 1000"}},
            {"A.EXE"}},
        {"an entry's own /ONCE: the others start whatever runs", {"/1000", "/ONCE A.EXE", "B.EXE"},
            "wait pause 1000", {{1000, "'A.EXE Already running'; start B.EXE; close 1000"}}, {"A.EXE", "B.EXE"}},
        {"a program that does not run is started", {"/ONCE", "/1000", "A.EXE"}, "wait pause 1000",
            {{1000, "start A.EXE; close 1000"}}},
        {"the entry after one running already is due by its own pause since the last start",
            {"/1000", "A.EXE", "/ONCE B.EXE", "/1500 C.EXE"}, "wait pause 1000",
            {{1000, "start A.EXE; wait pause 1000"}, {2000, "'B.EXE Already running'; wait pause 500"},
                {2500, "start C.EXE; close 1000"}},
            {"B.EXE"}},
        {"the last entry running already: the run ends one pause after the last start",
            {"/1000", "A.EXE", "/ONCE B.EXE"}, "wait pause 1000",
            {{1000, "start A.EXE; wait pause 1000"}, {2000, "'B.EXE Already running'; end"}}, {"B.EXE"}},
        {"every entry running already", {"/ONCE", "/1000", "A.EXE", "B.EXE"}, "wait pause 1000",
            {{1000, "'A.EXE Already running'; 'B.EXE Already running'; end"}}, {"A.EXE", "B.EXE"}},
    };
    for (const RunCase& c : cases) {
        Check(c);
    }
}

TEST(RunSequence, AWaitEntryHoldsTheRunUntilItsProgramEndsOrItsLimitHasPassed)
{
    const std::string waitingForA = "wait end 50 'Waiting for A.EXE to end'";
    const RunCase cases[] = {
        {"the pause counts from the end", {"/1000", "/WAIT A.EXE", "B.EXE"}, "wait pause 1000",
            {{1000, "start A.EXE; " + waitingForA}, {1050, waitingForA}, {4000, waitingForA},
                {4050, "wait pause 1000", 0.02, true, true}, {5050, "start B.EXE; close 1000"}, {6050, "end"}}},
        {"the limit", {"/1000", "/WAIT:500 A.EXE", "B.EXE"}, "wait pause 1000",
            {{1000, "start A.EXE; " + waitingForA}, {1450, waitingForA}, {1500, "wait pause 1000"},
                {2500, "start B.EXE; close 1000"}}},
        {"the limit counts from the end of the start call, which a prompt may hold",
            {"/1000", "/WAIT:500 A.EXE", "B.EXE"}, "wait pause 1000",
            {{1000, "start A.EXE; " + waitingForA}, {1500, waitingForA}, {1800, "wait pause 1000"}}, {}, true, 300},
        {"a limit of 0 waits for nothing", {"/1000", "/WAIT:0 A.EXE", "B.EXE"}, "wait pause 1000",
            {{1000, "start A.EXE; " + waitingForA}, {1050, "wait pause 1000"}}},
        {"the last entry: the window closes one pause after the end", {"/1000", "/WAIT A.EXE"}, "wait pause 1000",
            {{1000, "start A.EXE; " + waitingForA}, {1200, "close 1000", 0.02, true, true}, {2200, "end"}}},
        {"an entry running already is not waited for", {"/1000", "/ONCE /WAIT A.EXE", "B.EXE"}, "wait pause 1000",
            {{1000, "'A.EXE Already running'; start B.EXE; close 1000"}}, {"A.EXE"}},
        {"in a run paced by readiness the end counts as a start", {"/IDLE:5000", "/0", "/WAIT A.EXE", "B.EXE"},
            "wait processors 50 'Waiting for the processors to quiet down'",
            {{500, "start A.EXE; " + waitingForA}, {3000, waitingForA, 0.02, false},
                {3050, "wait program 50 'Waiting for A.EXE to be ready'", 0.02, false, true},
                {3100, "wait processors 50 'Waiting for the processors to quiet down'"},
                {3200, "wait processors 50 'Waiting for the processors to quiet down'"},
                {3250, "start B.EXE; close 50"}}},
    };
    for (const RunCase& c : cases) {
        Check(c);
    }
}

TEST(RunSequence, ARunPacedByReadinessStartsOnceTheProgramIsReadyAndTheProcessorsHaveSettled)
{
    const std::string quieting = "wait processors 50 'Waiting for the processors to quiet down'";
    const std::string waitingForA = "wait program 50 'Waiting for A.EXE to be ready'";
    const RunCase cases[] = {
        {"readiness, then the watch after it", {"/IDLE:5000", "/0", "A.EXE", "B.EXE"}, quieting,
            {{250, quieting}, {500, "start A.EXE; " + waitingForA}, {550, waitingForA, 0.9, false},
                {1000, quieting, 0.9}, {1050, quieting, 0.03}, {1100, quieting}, {1150, "start B.EXE; close 50"},
                {1200, "end"}}},
        {"the pause is the least wait, and the window says when it closes", {"/IDLE:5000", "/700", "A.EXE", "B.EXE"},
            "wait pause 50 'Next program in 1 s'",
            {{500, "wait pause 50 'Next program in 1 s'"}, {700, "start A.EXE; wait pause 50 'Next program in 1 s'"},
                {1000, "wait pause 50 'Next program in 1 s'"}, {1400, "start B.EXE; close 50 'Closing in 1 s'"},
                {1450, "close 50 'Closing in 1 s'"}, {2100, "end"}}},
        {"a program never ready: the next starts at the limit", {"/IDLE:2000", "/0", "A.EXE", "B.EXE"}, quieting,
            {{500, "start A.EXE; " + waitingForA}, {1000, waitingForA, 0.02, false},
                {2450, waitingForA, 0.02, false}, {2500, "start B.EXE; close 50", 0.02, false}}},
        {"work after readiness holds the start until it settles, against the other work",
            {"/IDLE:5000", "/0", "A.EXE", "B.EXE"}, quieting,
            {{500, "start A.EXE; " + waitingForA, 0.30}, {1000, quieting, 0.9}, {1100, quieting, 0.9},
                {1500, quieting, 0.9}, {1900, "start B.EXE; close 50", 0.31}}},
        {"processors that never settle: the next starts at the limit", {"/IDLE:2000", "/0", "A.EXE", "B.EXE"},
            quieting, {{500, "start A.EXE; " + waitingForA}, {1000, quieting, 1.0}, {2450, quieting, 1.0},
                          {2500, "start B.EXE; close 50", 1.0}}},
        {"an entry running already takes no wait", {"/IDLE:5000", "/0", "/ONCE", "A.EXE", "B.EXE"}, quieting,
            {{500, "'A.EXE Already running'; start B.EXE; close 50"}}, {"A.EXE"}},
        {"a program ready at the first look after its start is followed once the watch after that look is over",
            {"/IDLE:5000", "/0", "A.EXE", "B.EXE"}, quieting,
            {{500, "start A.EXE; " + waitingForA}, {550, quieting}, {650, quieting}, {700, "start B.EXE; close 50"}}},
    };
    for (const RunCase& c : cases) {
        Check(c);
    }
}

TEST(RunSequence, AnEntryThatWaitsForTheNetworkStartsOnceOneIsSeenOrAtItsLimit)
{
    const std::string waiting = "wait network 50 'Waiting for the network'";
    const RunCase cases[] = {
        {"no network yet, then one", {"/1000", "/NET A.EXE", "B.EXE"}, "wait pause 1000",
            {{1000, waiting, 0.02, true, false, false}, {1050, waiting, 0.02, true, false, false},
                {1100, "start A.EXE; wait pause 1000"}, {2100, "start B.EXE; close 1000", 0.02, true, false, false}}},
        {"the network up already: no wait", {"/1000", "/NET A.EXE"}, "wait pause 1000",
            {{1000, "start A.EXE; close 1000"}}},
        {"no network: the entry starts at its limit, counted from when it was due", {"/1000", "/NET:200 A.EXE"},
            "wait pause 1000",
            {{1000, waiting, 0.02, true, false, false}, {1150, waiting, 0.02, true, false, false},
                {1200, "start A.EXE; close 1000", 0.02, true, false, false}}},
        {"the run's /NET is spent once a network has been seen", {"/NET", "/1000", "A.EXE", "B.EXE"},
            "wait pause 1000",
            {{1000, waiting, 0.02, true, false, false}, {1100, "start A.EXE; wait pause 1000"},
                {2100, "start B.EXE; close 1000", 0.02, true, false, false}}},
        {"the run's /NET is spent once its limit has passed", {"/NET:100", "/1000", "A.EXE", "B.EXE"},
            "wait pause 1000",
            {{1000, waiting, 0.02, true, false, false}, {1100, "start A.EXE; wait pause 1000", 0.02, true, false, false},
                {2100, "start B.EXE; close 1000", 0.02, true, false, false}}},
        {"an entry's own /NET beats the run's spent one", {"/NET:100", "/1000", "A.EXE", "/NET:200 B.EXE"},
            "wait pause 1000",
            {{1000, waiting, 0.02, true, false, false}, {1100, "start A.EXE; wait pause 1000", 0.02, true, false, false},
                {2100, waiting, 0.02, true, false, false}, {2300, "start B.EXE; close 1000", 0.02, true, false, false}}},
        {"an entry's own limit leaves the run's unspent", {"/NET:5000", "/1000", "/NET:100 A.EXE", "B.EXE"},
            "wait pause 1000",
            {{1000, waiting, 0.02, true, false, false}, {1100, "start A.EXE; wait pause 1000", 0.02, true, false, false},
                {2100, waiting, 0.02, true, false, false}, {2150, "start B.EXE; close 1000"}}},
        {"in a run paced by readiness the network is waited for once the entry is due",
            {"/IDLE:5000", "/0", "/NET A.EXE"}, "wait processors 50 'Waiting for the processors to quiet down'",
            {{500, waiting, 0.02, true, false, false}, {600, "start A.EXE; close 50"}}},
    };
    for (const RunCase& c : cases) {
        Check(c);
    }
}

TEST(RunSequence, MinimizedAndLowPriorityAreAnEntrysOwnOrTheRuns)
{
    Check({"", {"/MIN", "/0", "A.EXE", "/LOW B.EXE"}, "wait pause 0",
        {{10, "start A.EXE min; wait pause 0"}, {20, "start B.EXE min low; close 0"}}});
    Check({"", {"/0", "/MIN /LOW A.EXE", "B.EXE"}, "wait pause 0",
        {{10, "start A.EXE min low; wait pause 0"}, {20, "start B.EXE; close 0"}}});
}

// The program started last tells the window when it is ready, sooner than the next poll would.
TEST(RunSequence, OnlyARunPacedByReadinessAsksForALookOnceTheProgramIsReady)
{
    for (const char* pace : {"/IDLE:7000", "/100"}) {
        SCOPED_TRACE(pace);
        TRunSequence run(TRunItemSource::ConfigFile, Unexpanded);
        run.Add(pace);
        run.Add("A.EXE");
        MadeUpMachine machine;
        run.Begin(LookAt(0, machine.Until(0, 0)));
        run.Look(LookAt(1000, machine.Until(1000, 0)));
        const TRunStep start = run.Next([](const TRunEntry&) { return false; }, [] { return true; });
        ASSERT_EQ(start.Kind, TRunStepKind::Start);
        EXPECT_EQ(start.LookWhenReadyWithinMs, run.PacedByReadiness() ? std::optional<std::uint32_t>(7000) : std::nullopt);
    }
}

TEST(RunSequence, EachItemIsAnOptionForTheRunOrAnEntryReadOnceItIsAdded)
{
    struct ItemCase {
        const char* what;
        TRunItemSource source;
        std::vector<std::string> items;
        bool empty;
        std::string firstStart;
    };
    const ItemCase cases[] = {
        {"options alone: nothing to run", TRunItemSource::CommandLine, {"/300", "/IDLE"}, true, ""},
        {"an empty line of Zemko.CFG is no item", TRunItemSource::ConfigFile, {"", "/0"}, true, ""},
        {"a command-line argument is upper-cased before it is read", TRunItemSource::CommandLine,
            {"/0", "c:\\a.exe"}, false, "start C:\\A.EXE"},
        {"a line of Zemko.CFG is read as written", TRunItemSource::ConfigFile, {"/0", "\"c:\\a b.exe\" -x"}, false,
            "start \"C:\\A B.EXE\" -X"},
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.what);
        TRunSequence run(c.source, Unexpanded);
        for (const std::string& item : c.items) {
            run.Add(item);
        }
        EXPECT_EQ(run.Empty(), c.empty);
        if (!c.empty) {
            MadeUpMachine machine;
            run.Begin(LookAt(0, machine.Until(0, 0)));
            run.Look(LookAt(10, machine.Until(10, 0)));
            const TRunStep step = run.Next([](const TRunEntry&) { return false; }, [] { return true; });
            EXPECT_EQ(Describe(step), c.firstStart);
            EXPECT_EQ(step.Entry.Arguments, c.source == TRunItemSource::ConfigFile ? "-x" : "");
        }
    }
}

TEST(RunSequence, AMisspeltOptionStopsTheRunBeforeAnythingStarts)
{
    TRunSequence run(TRunItemSource::CommandLine, Unexpanded);
    run.Add("A.EXE");
    EXPECT_THROW(run.Add("/wiat b.exe"), EConvertError);
}

TEST(RunSequence, TheListSaysWhatCameOfEachEntry)
{
    EXPECT_EQ(StartLine("C:\\A.EXE", true, 0), "C:\\A.EXE");
    EXPECT_EQ(StartLine("C:\\A.EXE", false, 0), "C:\\A.EXE Non exists");
    EXPECT_EQ(StartLine("C:\\A.EXE", true, 1155), "C:\\A.EXE Start failed (error 1155)");
    EXPECT_EQ(AlreadyRunningLine("C:\\A.EXE"), "C:\\A.EXE Already running");
}

}  // namespace
