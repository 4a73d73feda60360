#include "core/ReadinessPacing.h"

#include "core/ProcessorLoad.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct WaitCase {
    const char* what;
    std::uint64_t sinceStartMs;
    bool programReady;
    bool processorsQuiet;
    TReadinessWait expected;
};

// A pause of 1000 ms and a longest wait of 5000 ms, the last start at 10,000 ms.
TEST(ReadinessPacing, WaitsForThePauseThenForTheProgramAndTheProcessorsUpToTheLongestWait)
{
    const WaitCase cases[] = {
        {"ready at once, still in the pause", 0, true, true, TReadinessWait::Pause},
        {"one ms before the pause ends", 999, true, true, TReadinessWait::Pause},
        {"the pause has passed", 1000, true, true, TReadinessWait::Nothing},
        {"program not ready", 1000, false, true, TReadinessWait::Program},
        {"program first, then processors", 2000, false, false, TReadinessWait::Program},
        {"processors busy", 2000, true, false, TReadinessWait::Processors},
        {"just before the longest wait", 4999, false, false, TReadinessWait::Program},
        {"the longest wait has passed", 5000, false, false, TReadinessWait::Nothing},
        {"long after", 90000, false, true, TReadinessWait::Nothing},
    };
    TReadinessPacing pacing(1000, 5000, 0);
    pacing.Started(10000);
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pacing.WaitingFor(10000 + c.sinceStartMs, c.programReady, c.processorsQuiet), c.expected);
    }
}

TEST(ReadinessPacing, TheFirstStartIsMeasuredFromTheRunsStart)
{
    const TReadinessPacing pacing(300, 60000, 5000);
    EXPECT_EQ(pacing.WaitingFor(5299, true, true), TReadinessWait::Pause);
    EXPECT_EQ(pacing.PauseLeftMs(5100), 200u);
    EXPECT_EQ(pacing.WaitingFor(5300, true, false), TReadinessWait::Processors);
    EXPECT_EQ(pacing.WaitingFor(5300, true, true), TReadinessWait::Nothing);
}

// The pause is a floor that no limit shortens, and no pause at all waits for readiness alone.
TEST(ReadinessPacing, ThePauseHoldsEvenWhenTheLongestWaitIsShorter)
{
    const TReadinessPacing shortLimit(3000, 500, 0);
    EXPECT_EQ(shortLimit.WaitingFor(2999, false, false), TReadinessWait::Pause);
    EXPECT_EQ(shortLimit.WaitingFor(3000, false, false), TReadinessWait::Nothing);

    const TReadinessPacing noPause(0, 60000, 0);
    EXPECT_EQ(noPause.PauseLeftMs(0), 0u);
    EXPECT_EQ(noPause.WaitingFor(0, false, true), TReadinessWait::Program);
    EXPECT_EQ(noPause.WaitingFor(0, true, true), TReadinessWait::Nothing);
}

TEST(ReadinessPacing, AClockReadBeforeTheLastStartCountsAsThatMoment)
{
    TReadinessPacing pacing(1000, 5000, 0);
    pacing.Started(10000);
    EXPECT_EQ(pacing.PauseLeftMs(9000), 1000u);
    EXPECT_EQ(pacing.WaitingFor(9000, true, true), TReadinessWait::Pause);
}

TEST(ReadinessPacing, TheWindowSaysWhatTheNextStartWaitsFor)
{
    struct TextCase {
        TReadinessWait wait;
        std::uint64_t pauseLeftMs;
        std::string expected;
    };
    const TextCase cases[] = {
        {TReadinessWait::Pause, 2000, "Next program in 2 s"},
        {TReadinessWait::Pause, 1001, "Next program in 2 s"},
        {TReadinessWait::Pause, 1, "Next program in 1 s"},
        {TReadinessWait::Pause, 4294967295u, "Next program in 4294968 s"},
        {TReadinessWait::Program, 0, "Waiting for OUTLOOK.EXE to be ready"},
        {TReadinessWait::Processors, 0, "Waiting for the processors to quiet down"},
        {TReadinessWait::Nothing, 0, ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(ReadinessWaitText(c.wait, "OUTLOOK.EXE", c.pauseLeftMs), c.expected);
    }
    EXPECT_EQ(ClosingText(1500), "Closing in 2 s");
    EXPECT_EQ(ClosingText(0), "Closing in 0 s");
}

// Samples every 100 ms of a machine with 4 processors: 400 units of processor time each.
TProcessorTimes After(std::uint64_t ms, std::uint64_t busyUnits)
{
    return {4 * ms - busyUnits, 4 * ms};
}

TEST(ProcessorLoad, ReadsTheBusyShareOverTheLastSpanOnceTheSamplesCoverIt)
{
    TProcessorLoad load(500);
    EXPECT_EQ(load.BusyShare(), std::nullopt);
    load.Add(0, After(0, 0));
    EXPECT_EQ(load.BusyShare(), std::nullopt);
    // One processor of four fully busy from the start.
    for (std::uint64_t ms = 100; ms < 500; ms += 100) {
        load.Add(ms, After(ms, ms));
        EXPECT_EQ(load.BusyShare(), std::nullopt) << ms;
    }
    load.Add(500, After(500, 500));
    EXPECT_DOUBLE_EQ(load.BusyShare().value(), 0.25);
    EXPECT_GT(load.BusyShare().value(), ProcessorQuietShare);

    // Then idle: the busy stretch leaves the span one sample at a time.
    std::uint64_t busy = 500;
    for (std::uint64_t ms = 600; ms <= 900; ms += 100) {
        load.Add(ms, After(ms, busy));
        EXPECT_DOUBLE_EQ(load.BusyShare().value(), 0.25 * static_cast<double>(1000 - ms) / 500) << ms;
    }
    load.Add(1000, After(1000, busy));
    EXPECT_DOUBLE_EQ(load.BusyShare().value(), 0.0);
}

TEST(ProcessorLoad, SamplesFurtherApartThanTheSpanStillGiveTheShareBetweenTheLastTwo)
{
    TProcessorLoad load(500);
    load.Add(0, After(0, 0));
    load.Add(2000, After(2000, 400));
    EXPECT_DOUBLE_EQ(load.BusyShare().value(), 0.05);
    load.Add(4000, After(4000, 400 + 4000));
    EXPECT_DOUBLE_EQ(load.BusyShare().value(), 0.5);
}

TEST(ProcessorLoad, CountersThatDoNotMoveOrGoBackReadAsIdle)
{
    TProcessorLoad load(500);
    load.Add(0, {100, 100});
    load.Add(500, {100, 100});
    EXPECT_DOUBLE_EQ(load.BusyShare().value(), 0.0);
    load.Add(1000, {50, 80});
    EXPECT_DOUBLE_EQ(load.BusyShare().value(), 0.0);
}

}  // namespace
