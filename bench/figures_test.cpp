// The logon storm's figures from made-up runs: a wrong figure here would read as Zemko's.
#include "figures.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

namespace zemko_bench {
namespace {

constexpr double Processors = 8;

// Samples every ProcessorSampleEveryMs from fromMs to toMs, the processors busy for busyShare of
// their time until changeAtMs and for laterShare after it.
std::vector<ProcessorSample> Samples(double fromMs, double toMs, double busyShare, double changeAtMs,
                                     double laterShare)
{
    std::vector<ProcessorSample> samples;
    double idleMs = 0;
    double totalMs = 0;
    for (double at = fromMs; at <= toMs; at += ProcessorSampleEveryMs) {
        samples.push_back({at, idleMs, totalMs});
        totalMs += Processors * ProcessorSampleEveryMs;
        idleMs += Processors * ProcessorSampleEveryMs * (1 - (at < changeAtMs ? busyShare : laterShare));
    }
    return samples;
}

// The same share throughout.
std::vector<ProcessorSample> Samples(double fromMs, double toMs, double busyShare)
{
    return Samples(fromMs, toMs, busyShare, toMs, busyShare);
}

TEST(StormFigures, BusyShareIsTheWindowBeforeEachSampleAndUnknownUntilTheSamplesReachBackThatFar)
{
    const std::vector<double> shares = BusyShares(Samples(0, 1000, 0.25));
    const auto windowSamples = static_cast<std::size_t>(QuietWindowMs / ProcessorSampleEveryMs);
    for (std::size_t i = 0; i < shares.size(); ++i) {
        SCOPED_TRACE(i);
        if (i < windowSamples) {
            EXPECT_EQ(shares[i], -1);
        } else {
            EXPECT_NEAR(shares[i], 0.25, 1e-9);
        }
    }
}

// Counters that did not move say nothing of the processors.
TEST(StormFigures, BusyShareIsUnknownWhereTheCountersStood)
{
    std::vector<ProcessorSample> stood = Samples(0, 1000, 0.25);
    for (ProcessorSample& sample : stood) {
        sample.idleMs = 0;
        sample.totalMs = 0;
    }
    for (const double share : BusyShares(stood)) {
        EXPECT_EQ(share, -1);
    }
}

struct OverlapCase {
    const char* what;
    std::vector<StormProgram> programs;
    std::size_t most;
};

TEST(StormFigures, MostStartingAtOnceCountsProgramsStartedAndNotYetReady)
{
    const OverlapCase cases[] = {
        {"none", {}, 0},
        {"one", {{100, 0, 100}}, 1},
        {"all overlapping", {{100, 0, 100}, {100, 10, 200}, {100, 20, 50}}, 3},
        {"one ready as the next starts", {{100, 0, 100}, {100, 100, 200}, {100, 200, 300}}, 1},
        {"one ready just after the next starts", {{100, 0, 100.5}, {100, 100, 200}}, 2},
        {"one never ready", {{100, 0, -1}, {100, 500, 600}, {100, 700, 800}}, 2},
        {"a short one inside a long one", {{4000, 0, 4000}, {100, 100, 200}, {100, 300, 400}}, 2},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.what);
        StormRun run;
        run.programs = c.programs;
        EXPECT_EQ(MostStartingAtOnce(run), c.most);
    }
}

// Programs that work after their readiness, by their start and the end of that work (-1: not
// ended by the run's end); the next start is counted when it comes before that end.
TEST(StormFigures, AStartDuringTheWorkOfTheProgramBeforeIsCounted)
{
    const auto program = [](double startMs, double workUntilMs) {
        StormProgram p{100, startMs, startMs + 50};
        p.workUntilMs = workUntilMs;
        return p;
    };
    const struct {
        const char* what;
        std::vector<StormProgram> programs;
        std::size_t starts;
    } cases[] = {
        {"none", {}, 0},
        {"one program", {program(0, 500)}, 0},
        {"each after the work before", {program(0, 500), program(560, 900), program(950, 1200)}, 0},
        {"one at the very end of the work", {program(0, 500), program(500, 900)}, 0},
        {"one during the work", {program(0, 500), program(300, 900), program(950, 1200)}, 1},
        {"work not ended by the run's end", {program(0, -1), program(300, 900)}, 1},
        {"the last one's work does not count", {program(0, 500), program(600, -1)}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StormRun run;
        run.programs = c.programs;
        EXPECT_EQ(StartsDuringTheWorkBefore(run), c.starts);
    }
}

struct LostCase {
    const char* what;
    double launcherReadyMs;
    std::vector<StormProgram> programs;
    double busyShare;
    double samplesFromMs;
    double lostMs;
};

// Zemko ready at 300 ms; with a fixed pause of 1000 ms, starts at 1300 and 2300 ms.
TEST(StormFigures, TimeLostWaitingIsWhenEverythingStartedWasReadyAndTheProcessorsQuietUpToTheLastStart)
{
    const std::vector<StormProgram> paced{{100, 1300, 1500}, {100, 2300, 2400}};
    const LostCase cases[] = {
        {"quiet: Zemko's pause and the wait after the first ready", 300, paced, 0.05, -500, 1000 + 800},
        {"at the quiet limit", 300, paced, QuietBusyShare, -500, 1800},
        {"busy", 300, paced, 0.25, -500, 0},
        {"Zemko never ready", -1, paced, 0.05, -500, 0},
        {"quiet known only from 500 ms on", 0, paced, 0.05, 0, 1300 - 500 + 800},
        {"a program not ready when the next starts", 300, {{100, 1300, 2600}, {100, 2300, 2400}}, 0.05, -500, 1000},
        {"after the last start nothing counts", 300, {{100, 1300, 1400}, {100, 1350, 9000}}, 0.05, -500, 1000},
        {"all started at once", 300, {{100, 300, 900}, {100, 300, 900}}, 0.05, -500, 0},
    };
    for (const LostCase& c : cases) {
        SCOPED_TRACE(c.what);
        StormRun run;
        run.launcherReadyMs = c.launcherReadyMs;
        run.programs = c.programs;
        run.processors = Samples(c.samplesFromMs, 10000, c.busyShare);
        EXPECT_NEAR(LostWaitingMs(run), c.lostMs, 1e-6);
    }
}

TEST(StormFigures, TheLastReadyIsTheLatestAndNoneWhileAProgramIsNotReady)
{
    StormRun run;
    run.programs = {{100, 0, 4200}, {4000, 100, 4100}, {100, 4150, 4300}};
    EXPECT_EQ(LastReadyMs(run), 4300);
    run.programs.push_back({100, 4400, -1});
    EXPECT_EQ(LastReadyMs(run), -1);
}

TEST(StormFigures, QuietShareIsOfTheRunFromTheStartCallToTheLastReady)
{
    StormRun run;
    run.programs = {{100, 1000, 2000}};
    run.processors = Samples(-500, 10000, 0.05);
    EXPECT_NEAR(QuietShare(run), 1.0, 1e-6);
    run.processors = Samples(0, 10000, 0.05);
    EXPECT_NEAR(QuietShare(run), (2000 - QuietWindowMs) / 2000, 1e-6);
    run.processors = Samples(-500, 10000, 0.5);
    EXPECT_EQ(QuietShare(run), 0);
}

// What a launcher that samples from before its start knows: the window up to the start call, not
// what the storm itself makes of the processors after it.
TEST(StormFigures, BusyBeforeTheStartIsTheWindowUpToTheStartCall)
{
    struct BeforeCase {
        const char* what;
        double samplesFromMs;
        double busyShare;
        double laterShare;  // from the start call on
        double before;
    };
    const BeforeCase cases[] = {
        {"a busy machine", -500, 0.3, 0.3, 0.3},
        {"busy before, the storm busier after", -500, 0.3, 0.9, 0.3},
        {"quiet before, busy after", -600, 0.05, 0.9, 0.05},
        {"samples a window's length back", -QuietWindowMs, 0.3, 0.3, 0.3},
        {"samples not that far back", -400, 0.3, 0.3, -1},
        {"no samples before the start", 0, 0.3, 0.3, -1},
    };
    for (const BeforeCase& c : cases) {
        SCOPED_TRACE(c.what);
        StormRun run;
        run.processors = Samples(c.samplesFromMs, 3000, c.busyShare, 0, c.laterShare);
        EXPECT_NEAR(BusyShareBeforeStart(run), c.before, 1e-9);
    }
}

TEST(StormFigures, AStartAtTheLongestWaitComesThatLongAfterTheOneBeforeTheFirstAfterTheStartCall)
{
    constexpr double Limit = 6000;
    struct LimitCase {
        const char* what;
        std::vector<double> starts;
        std::size_t atTheLimit;
    };
    const LimitCase cases[] = {
        {"none", {}, 0},
        {"the first soon after the start call", {600}, 0},
        {"the first at the limit", {Limit + 150}, 1},
        {"all at once", {300, 300, 301}, 0},
        {"each at the limit", {500, 500 + Limit, 500 + 2 * Limit + 40}, 2},
        {"read a little early", {500, 500 + Limit - LongestWaitEarlyMs}, 1},
        {"too early to be the limit", {500, 500 + Limit - LongestWaitEarlyMs - 1}, 0},
        {"a ready program between two at the limit", {500, 500 + Limit, 500 + Limit + 4100, 500 + 2 * Limit + 4100}, 2},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.what);
        StormRun run;
        for (const double start : c.starts) {
            run.programs.push_back({100, start, start + 100});
        }
        EXPECT_EQ(StartsAtTheLongestWait(run, Limit), c.atTheLimit);
    }
}

// A stub's program: started by its stub, which the launcher started; ready when the program is.
TEST(StormFigures, AStubsProgramLoadsFromItsOwnStartButStartsAtItsStubs)
{
    const StormProgram plain{100, 1000, 1400};
    const StormProgram stubbed{2500, 1000, 3700, 1100};
    EXPECT_EQ(LoadMs(plain), 400);
    EXPECT_EQ(LoadMs(stubbed), 2600);
    EXPECT_EQ(LoadMs({100, 1000, -1}), -1);
    EXPECT_EQ(LoadMs({100, 1000, -1, 1100}), -1);

    StormRun run;
    run.programs = {stubbed, {100, 1050, 1080}, {100, 3800, 3900}};
    EXPECT_EQ(MostStartingAtOnce(run), 2u);
}

TEST(StormFigures, TheNextStartAfterAProgramIsTakenAgainstItsReady)
{
    struct NextCase {
        const char* what;
        std::vector<StormProgram> programs;
        std::size_t index;
        std::optional<double> afterReady;
    };
    const NextCase cases[] = {
        {"after it was ready", {{100, 0, 200}, {2500, 500, 3700, 600}, {100, 3800, 3900}}, 1, 100},
        {"before it was ready", {{100, 0, 200}, {2500, 500, 3700, 600}, {100, 1300, 1400}}, 1, -2400},
        {"the nearest later start, whatever the order",
         {{2500, 500, 3700, 600}, {100, 4500, 4600}, {100, 3800, 3900}, {100, 0, 200}}, 0, 100},
        {"one started at the same moment is not the next", {{2500, 500, 3700, 600}, {100, 500, 600}}, 0, std::nullopt},
        {"the last start", {{100, 0, 200}, {2500, 500, 3700, 600}}, 1, std::nullopt},
        {"never ready", {{2500, 500, -1, 600}, {100, 3800, 3900}}, 0, std::nullopt},
    };
    for (const NextCase& c : cases) {
        SCOPED_TRACE(c.what);
        StormRun run;
        run.programs = c.programs;
        EXPECT_EQ(NextStartAfterReadyMs(run, c.index), c.afterReady);
    }
}

TEST(StormFigures, TheFirstReadyIsTheEarliestOfThoseReady)
{
    StormRun run;
    EXPECT_EQ(FirstReadyMs(run), -1);
    run.programs = {{300, 0, -1}, {1200, 0, 2600}, {200, 0, 1700}};
    EXPECT_EQ(FirstReadyMs(run), 1700);
}

// Start-up figures are read from paired rounds: a round's differences between the programs,
// never one program's median less another's.
TEST(PairedRounds, TheDifferencesAreRoundByRoundWithTheirQuartilesAndTheMediansInterval)
{
    // 100 rounds: the first program 10 ms slower, give or take noise both share in the round.
    std::vector<double> first;
    std::vector<double> second;
    for (int round = 0; round < 100; ++round) {
        const double noise = (round * 37) % 60;
        second.push_back(150 + noise);
        first.push_back(160 + noise + (round % 5) - 2);
    }
    const PairedDifference difference = PairedDifferences(first, second);
    EXPECT_EQ(difference.rounds, 100u);
    EXPECT_DOUBLE_EQ(difference.median, 10);
    EXPECT_DOUBLE_EQ(difference.lowerQuartile, 9);
    EXPECT_DOUBLE_EQ(difference.upperQuartile, 11);
    // The 40th and 61st of the 100 sorted differences (20 each of 8 to 12).
    EXPECT_DOUBLE_EQ(difference.medianLeast, 9);
    EXPECT_DOUBLE_EQ(difference.medianMost, 11);
}

TEST(PairedRounds, OnlyRoundsBothProgramsRanInArePaired)
{
    const PairedDifference difference = PairedDifferences({5, 7, 9, 100}, {1, 2, 3});
    EXPECT_EQ(difference.rounds, 3u);
    EXPECT_DOUBLE_EQ(difference.median, 5);
    EXPECT_EQ(PairedDifferences({}, {}).rounds, 0u);
}

TEST(PairedRounds, AGoalIsMetOrMissedOnlyOnceTheMediansIntervalLiesOnOneSideOfIt)
{
    struct VerdictCase {
        double least;
        double most;
        const char* verdict;
    };
    const VerdictCase cases[] = {
        {-3.0, 1.5, "yes"}, {-3.0, 2.0, "yes"}, {1.0, 4.0, "not resolved"}, {2.5, 9.0, "no"},
    };
    for (const VerdictCase& c : cases) {
        SCOPED_TRACE(c.verdict);
        PairedDifference difference;
        difference.rounds = 50;
        difference.medianLeast = c.least;
        difference.medianMost = c.most;
        EXPECT_EQ(AtMostVerdict(difference, 2), c.verdict);
    }
    EXPECT_EQ(AtMostVerdict(PairedDifference{}, 2), "not resolved");
}

TEST(PairedRounds, EachProgramRunsFirstAsOftenAsTheOthers)
{
    std::vector<int> first(3);
    for (std::size_t round = 0; round < 9; ++round) {
        const std::vector<std::size_t> order = RoundOrder(round, 3);
        ASSERT_EQ(order.size(), 3u);
        EXPECT_EQ(std::set<std::size_t>(order.begin(), order.end()).size(), 3u);
        ++first[order.front()];
    }
    EXPECT_EQ(first, std::vector<int>({3, 3, 3}));
}

}  // namespace
}  // namespace zemko_bench
