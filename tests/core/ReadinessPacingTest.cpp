#include "core/ReadinessPacing.h"

#include "core/ProcessorLoad.h"

#include "MadeUpMachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// A run looks at the machine every 50 ms, as the main window's timer does.
constexpr std::uint64_t kLookMs = 50;

// What the machine does, from the end of the stretch before until `untilMs`.
struct Stretch {
    std::uint64_t untilMs;
    double busy;
    bool programReady;
};

struct Outcome {
    std::uint64_t startMs = 0;
    TReadinessWait lastWait = TReadinessWait::Nothing;  // at the look before it
};

// Looks every 50 ms through `stretches` until the pacing lets the next program start.
Outcome NextStart(TReadinessPacing& pacing, MadeUpMachine& machine, std::uint64_t fromMs,
                  const std::vector<Stretch>& stretches, std::uint32_t pauseMs = 0)
{
    Outcome outcome;
    std::size_t stretch = 0;
    for (std::uint64_t now = fromMs + kLookMs; stretch < stretches.size(); now += kLookMs) {
        while (stretch < stretches.size() && stretches[stretch].untilMs < now) {
            ++stretch;
        }
        const Stretch& s = stretches[std::min(stretch, stretches.size() - 1)];
        pacing.Look(now, machine.Until(now, s.busy), s.programReady);
        const TReadinessWait wait = pacing.WaitingFor(now, pauseMs);
        if (wait == TReadinessWait::Nothing) {
            outcome.startMs = now;
            return outcome;
        }
        outcome.lastWait = wait;
    }
    return outcome;
}

// No pause and a longest wait of 5 s: the run starts at 0 and reads the other work over its
// first 500 ms, the first program starts then, loads the processors and is first seen ready at
// 1000 ms. What happens from then on decides the second start, no sooner than the first look
// after the watch (150 ms) that follows that readiness.
TEST(ReadinessPacing, TheNextStartWaitsForTheProcessorsToSettleAfterReadinessAgainstTheOtherWork)
{
    struct SettleCase {
        const char* what;
        double otherWork;  // before the first start
        std::vector<Stretch> afterReady;  // from 1000 ms on
        std::uint64_t expectedStartMs;
        TReadinessWait lastWait;
    };
    const SettleCase cases[] = {
        {"a quiet machine", 0.02, {{9000, 0.03, true}}, 1150, TReadinessWait::Processors},
        {"a machine that other work keeps 30 % busy", 0.30, {{9000, 0.31, true}}, 1150,
            TReadinessWait::Processors},
        {"a machine that other work keeps 80 % busy", 0.80, {{9000, 0.80, true}}, 1150,
            TReadinessWait::Processors},
        {"a program left with a little work, within the margin", 0.30, {{9000, 0.43, true}}, 1150,
            TReadinessWait::Processors},
        {"work that begins right after readiness, on a quiet machine", 0.02,
            {{1600, 1.0, true}, {9000, 0.02, true}}, 1700, TReadinessWait::Processors},
        {"work that begins right after readiness, on a busy machine", 0.30,
            {{1600, 1.0, true}, {9000, 0.30, true}}, 1700, TReadinessWait::Processors},
        {"one processor of four kept busy after readiness, on a busy machine", 0.30,
            {{1500, 0.55, true}, {9000, 0.30, true}}, 1550, TReadinessWait::Processors},
        {"other work that falls during the wait", 0.50, {{9000, 0.05, true}}, 1150,
            TReadinessWait::Processors},
        {"other work that rises during the wait holds it to the limit", 0.30,
            {{9000, 0.70, true}}, 5500, TReadinessWait::Processors},
        {"a program that is ready, then not, counts from its readiness again", 0.02,
            {{1050, 0.02, true}, {1400, 0.02, false}, {9000, 0.02, true}}, 1600,
            TReadinessWait::Processors},
        {"a program never ready is waited for up to the limit", 0.02, {{9000, 0.02, false}}, 5500,
            TReadinessWait::Program},
    };
    for (const SettleCase& c : cases) {
        SCOPED_TRACE(c.what);
        MadeUpMachine machine;
        TReadinessPacing pacing(5000, 0);
        pacing.Look(0, machine.Until(0, 0), true);
        const Outcome first = NextStart(pacing, machine, 0, {{9000, c.otherWork, true}});
        ASSERT_EQ(first.startMs, 500u);
        EXPECT_EQ(first.lastWait, TReadinessWait::Processors);
        pacing.Started(first.startMs);
        EXPECT_NEAR(pacing.OtherWork(), c.otherWork, 0.001);
        std::vector<Stretch> stretches{{950, 0.9, false}};
        stretches.insert(stretches.end(), c.afterReady.begin(), c.afterReady.end());
        const Outcome second = NextStart(pacing, machine, first.startMs, stretches);
        EXPECT_EQ(second.startMs, c.expectedStartMs);
        EXPECT_EQ(second.lastWait, c.lastWait);
    }
}

// What the machine and the program started last do, on 4 processors, until `untilMs`: the
// other work's share of the machine, and the program's own work in processors (4: every one of
// them; 1: one thread).
struct WorkStretch {
    std::uint64_t untilMs;
    double otherWork;
    double programProcessors;
};

// From the first start at 500 ms, the program ready at the look at 550 ms: looks every 50 ms
// until the next start, each with the machine's counters and the program's own processor time.
std::uint64_t NextStartAfterWork(const std::vector<WorkStretch>& stretches)
{
    MadeUpMachine machine;
    TReadinessPacing pacing(9000, 0);
    pacing.Look(0, machine.Until(0, 0), true);
    const double otherBefore = stretches.front().otherWork;
    for (std::uint64_t now = kLookMs; now <= 500; now += kLookMs) {
        pacing.Look(now, machine.Until(now, otherBefore), true, 0);
    }
    pacing.Started(500);
    std::uint64_t programTime = 0;
    std::uint64_t lastMs = 500;
    for (std::uint64_t now = 550; now < 20000; now += kLookMs) {
        auto stretch = stretches.begin();
        while (stretch + 1 != stretches.end() && stretch->untilMs < now) {
            ++stretch;
        }
        const double machineShare = std::min(1.0, stretch->otherWork + stretch->programProcessors / 4);
        programTime += static_cast<std::uint64_t>(stretch->programProcessors * static_cast<double>((now - lastMs) * ProcessorTimeUnitsPerMs));
        lastMs = now;
        pacing.Look(now, machine.Until(now, machineShare), true, programTime);
        if (pacing.WaitingFor(now, 0) == TReadinessWait::Nothing) {
            return now;
        }
    }
    return 0;
}

// Work that the program begins 0, 50 or 100 ms after its readiness, for a second, on every
// processor or on one thread, with other work at 0, 30 or 80 % of the machine: the next start
// never comes before it ends, and comes once a span after it has been quiet.
TEST(ReadinessPacing, WorkThatTheProgramBeginsAMomentAfterItsReadinessHoldsTheNextStart)
{
    constexpr std::uint64_t kReadyMs = 550;
    for (const std::uint64_t delayMs : {0, 50, 100}) {
        for (const double other : {0.0, 0.3, 0.8}) {
            for (const double processors : {4.0, 1.0}) {
                SCOPED_TRACE("work " + std::to_string(delayMs) + " ms after readiness on " +
                             std::to_string(static_cast<int>(processors)) + " processors, other work at " +
                             std::to_string(static_cast<int>(other * 100)) + " %");
                const std::uint64_t workFrom = kReadyMs + delayMs;
                const std::uint64_t workUntil = workFrom + 1000;
                const std::uint64_t start = NextStartAfterWork(
                    {{workFrom, other, 0.0}, {workUntil, other, processors}, {20000, other, 0.0}});
                EXPECT_GE(start, workUntil);
                EXPECT_LE(start, workUntil + SettleSpanMs + 2 * kLookMs);
            }
        }
    }
}

// The machine's share still guards against work that other programs take on: while the other
// work rises, the next start waits (here to the end of the rise); work of another program under
// the margin holds nothing, and an idle program is followed once the watch after its readiness
// is over.
TEST(ReadinessPacing, AnIdleProgramIsFollowedOnceTheWatchIsOverUnlessTheMachinesShareRises)
{
    struct IdleCase {
        const char* what;
        std::vector<WorkStretch> stretches;
        std::uint64_t earliestMs;
        std::uint64_t latestMs;
    };
    const IdleCase cases[] = {
        {"a quiet machine", {{20000, 0.0, 0.0}}, 700, 700},
        {"other work at 80 %", {{20000, 0.8, 0.0}}, 700, 700},
        {"other work that rises after readiness, then falls", {{600, 0.3, 0.0}, {1500, 0.7, 0.0}, {20000, 0.3, 0.0}},
            1500, 1500 + SettleSpanMs + 2 * kLookMs},
        {"another program's work just after readiness, under the margin", {{600, 0.3, 0.0}, {1500, 0.4, 0.0},
            {20000, 0.3, 0.0}}, 700, 700},
    };
    for (const IdleCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint64_t start = NextStartAfterWork(c.stretches);
        EXPECT_GE(start, c.earliestMs);
        EXPECT_LE(start, c.latestMs);
    }
}

// A start that the limit forced takes what kept the processors busy for the other work, so that
// the next program does not wait the limit again; a start after a quiet settling takes the
// settled share, so that a program that leaves work behind raises the measure only by that.
TEST(ReadinessPacing, EachStartMeasuresTheOtherWorkAfresh)
{
    MadeUpMachine machine;
    TReadinessPacing pacing(5000, 0);
    pacing.Look(0, machine.Until(0, 0), true);
    const Outcome first = NextStart(pacing, machine, 0, {{9000, 0.30, true}});
    pacing.Started(first.startMs);

    const Outcome risen = NextStart(pacing, machine, first.startMs, {{20000, 0.70, true}});
    ASSERT_EQ(risen.startMs, 5500u);
    pacing.Started(risen.startMs);
    EXPECT_NEAR(pacing.OtherWork(), 0.70, 0.001);

    // Ready at the first look after its start, with the risen work going on.
    const Outcome next = NextStart(pacing, machine, risen.startMs, {{20000, 0.70, true}});
    EXPECT_EQ(next.startMs, 5700u);
    pacing.Started(next.startMs);

    const Outcome fallen = NextStart(pacing, machine, next.startMs, {{20000, 0.10, true}});
    EXPECT_EQ(fallen.startMs, 5900u);
    pacing.Started(fallen.startMs);
    EXPECT_NEAR(pacing.OtherWork(), 0.10, 0.001);
}

// A program that ends at once is ready at the first look after its start; the start after it
// still waits for the watch after that look.
TEST(ReadinessPacing, AProgramThatEndsAtOnceIsFollowedOnceTheSpanAfterItsEndIsQuiet)
{
    MadeUpMachine machine;
    TReadinessPacing pacing(60000, 0);
    pacing.Look(0, machine.Until(0, 0), true);
    const Outcome first = NextStart(pacing, machine, 0, {{9000, 0.02, true}});
    pacing.Started(first.startMs);
    const Outcome second = NextStart(pacing, machine, first.startMs, {{9000, 0.02, true}});
    const std::uint64_t readyMs = first.startMs + kLookMs;
    const std::uint64_t firstLookAfterTheWatch = (readyMs + ProgramWatchMs + kLookMs - 1) / kLookMs * kLookMs;
    EXPECT_EQ(second.startMs, firstLookAfterTheWatch);
}

// The first start has no program before it: it waits only for the run to have read the other
// work over the whole span, however busy that keeps the machine.
TEST(ReadinessPacing, TheFirstStartWaitsOnlyToReadTheOtherWork)
{
    for (const double busy : {0.0, 0.5, 1.0}) {
        SCOPED_TRACE(busy);
        MadeUpMachine machine;
        TReadinessPacing pacing(60000, 0);
        pacing.Look(0, machine.Until(0, 0), true);
        const Outcome first = NextStart(pacing, machine, 0, {{9000, busy, true}}, 300);
        EXPECT_EQ(first.startMs, OtherWorkSpanMs);
    }
}

struct WaitCase {
    const char* what;
    std::uint64_t sinceStartMs;
    bool programReady;
    TReadinessWait expected;
};

// A pause of 1000 ms and a longest wait of 5000 ms, the last start at 10,000 ms, a machine busy
// on every processor since: the processors never settle, so the program's readiness, the pause
// and the limit are what tell the waits apart.
TEST(ReadinessPacing, WaitsForThePauseThenForTheProgramAndTheProcessorsUpToTheLongestWait)
{
    const WaitCase cases[] = {
        {"ready at once, still in the pause", 0, true, TReadinessWait::Pause},
        {"one ms before the pause ends", 999, true, TReadinessWait::Pause},
        {"program not ready", 1000, false, TReadinessWait::Program},
        {"processors busy", 2000, true, TReadinessWait::Processors},
        {"just before the longest wait", 4999, false, TReadinessWait::Program},
        {"the longest wait has passed", 5000, false, TReadinessWait::Nothing},
        {"long after", 90000, true, TReadinessWait::Nothing},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.what);
        MadeUpMachine machine;
        TReadinessPacing pacing(5000, 0);
        pacing.Look(0, machine.Until(0, 0), true);
        pacing.Look(500, machine.Until(500, 0), true);
        pacing.Started(10000);
        pacing.Look(10000 + c.sinceStartMs, machine.Until(10000 + c.sinceStartMs, 1.0), c.programReady);
        EXPECT_EQ(pacing.WaitingFor(10000 + c.sinceStartMs, 1000), c.expected);
    }
}

TEST(ReadinessPacing, TheFirstStartIsMeasuredFromTheRunsStart)
{
    MadeUpMachine machine;
    TReadinessPacing pacing(60000, 5000);
    pacing.Look(5000, machine.Until(5000, 0), true);
    EXPECT_EQ(pacing.PauseLeftMs(5100, 800), 700u);
    pacing.Look(5600, machine.Until(5600, 0), true);
    EXPECT_EQ(pacing.WaitingFor(5799, 800), TReadinessWait::Pause);
    EXPECT_EQ(pacing.WaitingFor(5800, 800), TReadinessWait::Nothing);
}

// The pause is a floor that no limit shortens, and no pause at all waits for readiness alone.
TEST(ReadinessPacing, ThePauseHoldsEvenWhenTheLongestWaitIsShorter)
{
    MadeUpMachine machine;
    TReadinessPacing shortLimit(500, 0);
    shortLimit.Look(0, machine.Until(0, 0), true);
    shortLimit.Look(2999, machine.Until(2999, 1.0), false);
    EXPECT_EQ(shortLimit.WaitingFor(2999, 3000), TReadinessWait::Pause);
    EXPECT_EQ(shortLimit.WaitingFor(3000, 3000), TReadinessWait::Nothing);

    TReadinessPacing noPause(60000, 0);
    EXPECT_EQ(noPause.PauseLeftMs(0, 0), 0u);
}

TEST(ReadinessPacing, AClockReadBeforeTheLastStartCountsAsThatMoment)
{
    TReadinessPacing pacing(5000, 0);
    pacing.Started(10000);
    EXPECT_EQ(pacing.PauseLeftMs(9000, 1000), 1000u);
    EXPECT_EQ(pacing.WaitingFor(9000, 1000), TReadinessWait::Pause);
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
    EXPECT_EQ(load.BusyShare(500), std::nullopt);
    load.Add(0, After(0, 0));
    EXPECT_EQ(load.BusyShare(500), std::nullopt);
    // One processor of four fully busy from the start.
    for (std::uint64_t ms = 100; ms < 500; ms += 100) {
        load.Add(ms, After(ms, ms));
        EXPECT_EQ(load.BusyShare(500), std::nullopt) << ms;
    }
    load.Add(500, After(500, 500));
    EXPECT_DOUBLE_EQ(load.BusyShare(500).value(), 0.25);

    // Then idle: the busy stretch leaves the span one sample at a time, and a shorter span sees
    // it go sooner.
    std::uint64_t busy = 500;
    for (std::uint64_t ms = 600; ms <= 900; ms += 100) {
        load.Add(ms, After(ms, busy));
        EXPECT_DOUBLE_EQ(load.BusyShare(500).value(), 0.25 * static_cast<double>(1000 - ms) / 500) << ms;
        EXPECT_DOUBLE_EQ(load.BusyShare(100).value(), 0.0) << ms;
    }
    load.Add(1000, After(1000, busy));
    EXPECT_DOUBLE_EQ(load.BusyShare(500).value(), 0.0);
}

// The share never reaches back before the moment given: it waits until the samples since then
// cover the span.
TEST(ProcessorLoad, AShareFromAMomentOnWaitsForSamplesThatCoverTheSpanAfterIt)
{
    TProcessorLoad load(500);
    for (std::uint64_t ms = 0; ms <= 1000; ms += 50) {
        load.Add(ms, After(ms, ms < 700 ? ms * 4 : 2800));
        const std::optional<double> share = load.BusyShare(100, 700);
        if (ms < 800) {
            EXPECT_EQ(share, std::nullopt) << ms;
        } else {
            EXPECT_DOUBLE_EQ(share.value(), 0.0) << ms;
        }
    }
    // From 500 ms: 200 ms of four busy processors in 500.
    EXPECT_DOUBLE_EQ(load.BusyShare(500, 0).value(), 0.4);
    EXPECT_EQ(load.BusyShare(500, 700), std::nullopt);
}

TEST(ProcessorLoad, SamplesFurtherApartThanTheSpanStillGiveTheShareBetweenTheLastTwo)
{
    TProcessorLoad load(500);
    load.Add(0, After(0, 0));
    load.Add(2000, After(2000, 400));
    EXPECT_DOUBLE_EQ(load.BusyShare(500).value(), 0.05);
    load.Add(4000, After(4000, 400 + 4000));
    EXPECT_DOUBLE_EQ(load.BusyShare(500).value(), 0.5);
}

TEST(ProcessorLoad, CountersThatDoNotMoveOrGoBackReadAsIdle)
{
    TProcessorLoad load(500);
    load.Add(0, {100, 100});
    load.Add(500, {100, 100});
    EXPECT_DOUBLE_EQ(load.BusyShare(500).value(), 0.0);
    load.Add(1000, {50, 80});
    EXPECT_DOUBLE_EQ(load.BusyShare(500).value(), 0.0);
}

}  // namespace
