// How Zemko reads its command line: entries split like the C run time does, upper-cased, and
// "/" options setting the pause between two starts, as the option lines of Zemko.CFG do.
#include <string>
#include <vector>

#include "driver/text.h"
#include "time_bound.h"
#include "zemko_fixture.h"

namespace zemko_e2e {
namespace {

using CommandLineTest = ZemkoTest;
using IntervalOptionTest = ZemkoTest;

// Entries naming no file are the quickest to watch: each gives a line and starts nothing.
TEST_F(CommandLineTest, SplitsArgumentsAtBlanksOutsideQuotesAndUpperCasesAsciiOnly)
{
    struct Case {
        std::wstring arguments;
        std::vector<std::wstring> lines;
    };
    const std::wstring longName(600, L'n');
    const Case cases[] = {
        {L"abc def /100", {NonExistsLine(L"ABC"), NonExistsLine(L"DEF")}},
        {L"not/option /100", {NonExistsLine(L"NOT/OPTION")}},
        {longName + L" /100", {NonExistsLine(AsciiUpper(longName))}},
        {L"\"two words\" /100", {NonExistsLine(L"TWO WORDS")}},
        {L"glued\"quoted part\"tail /100", {NonExistsLine(L"GLUEDQUOTED PARTTAIL")}},
        {L"  spaced\t\ttabbed   /100  ", {NonExistsLine(L"SPACED"), NonExistsLine(L"TABBED")}},
        {L"\u00E9t\u00E9 Mixed_Case-9 /100",
            {NonExistsLine(L"\u00E9T\u00E9"), NonExistsLine(L"MIXED_CASE-9")}},
        {L"/100 same same", {NonExistsLine(L"SAME"), NonExistsLine(L"SAME")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "arguments: " << ToUtf8(c.arguments));
        const RunRecord record = Launch(c.arguments).WatchUntilExit(kEndMs);
        ASSERT_TRUE(EndedListing(record, c.lines));
        EXPECT_TRUE(record.messageBoxes.empty());
    }
}

// Two entries at the row's interval: the second line follows the first by about that, and the
// program ends about that long after the second. A line of Zemko.CFG is read as written, lower-case
// hex digits and the "x" prefix included.
TEST_F(IntervalOptionTest, IsReadInDecimalOrHexadecimal)
{
    struct Case {
        ItemSource source;
        const char* items;  // the arguments, or the file's bytes
        std::int64_t intervalMs;
    };
    const Case cases[] = {
        {ItemSource::CommandLine, "first second /250", 250},
        {ItemSource::CommandLine, "first second /0250", 250},
        {ItemSource::CommandLine, "first second /$FA", 250},
        {ItemSource::CommandLine, "first second /$fa", 250},
        {ItemSource::CommandLine, "first second /xFA", 250},
        {ItemSource::CommandLine, "first second /XfA", 250},
        {ItemSource::CommandLine, "first second /0xFA", 250},
        {ItemSource::CommandLine, "first second /0XFA", 250},
        {ItemSource::ConfigFile, "first\r\n/200\r\nsecond\r\n", 200},
        {ItemSource::ConfigFile, "first\r\n/xc8\r\nsecond\r\n", 200},
        {ItemSource::ConfigFile, "first\r\n/$c8\r\nsecond\r\n", 200},
        {ItemSource::ConfigFile, "first\r\n/0Xc8\r\nsecond\r\n", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        ZemkoRun& run = LaunchWithItems(c.source, c.items);
        const RunRecord record = run.WatchUntilExit(kEndMs);
        ASSERT_TRUE(EndedListing(record, {NonExistsLine(L"FIRST"), NonExistsLine(L"SECOND")}));
        EXPECT_TRUE(record.messageBoxes.empty());
        const std::int64_t gap = record.lines[1].addedAtMs - record.lines[0].addedAtMs;
        EXPECT_TIME_GE(gap, c.intervalMs * 6 / 10);
        EXPECT_TIME_LE(gap, c.intervalMs + 200);
        const std::int64_t lastToExit = *run.Process().ExitedAtMs() - record.lines[1].addedAtMs;
        EXPECT_TIME_GE(lastToExit, c.intervalMs * 4 / 10);
        EXPECT_TIME_LE(lastToExit, c.intervalMs + 250);
    }
}

// A slow option first and a quick one last, on the command line or as lines of Zemko.CFG: the
// whole run goes at the quick pace, timed from the program's first message so that Wine's start
// of the process does not count.
TEST_F(IntervalOptionTest, TheLastOneAppliesToTheWholeRun)
{
    struct Case {
        ItemSource source;
        const char* items;  // the arguments, or the file's bytes
    };
    const Case cases[] = {
        {ItemSource::CommandLine, "/5000 first /200 second"},
        {ItemSource::ConfigFile, "/5000\r\nfirst\r\n/150\r\nsecond\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        ZemkoRun& run = LaunchWithItems(c.source, c.items);
        const RunRecord record = run.WatchUntilExit(kEndMs);
        ASSERT_TRUE(EndedListing(record, {NonExistsLine(L"FIRST"), NonExistsLine(L"SECOND")}));
        EXPECT_TIME_LT(*run.Process().ExitedAtMs() - record.startedAtMs, 3000);
    }
}

// -1 and $FFFFFFFF stand for the longest pause there is: the first start never comes while we
// watch, and no error is raised for them.
TEST_F(CommandLineTest, TheLargestIntervalsHoldTheFirstStart)
{
    AddProbe(L"probe.exe");
    const wchar_t* const options[] = {L"/-1", L"/$FFFFFFFF", L"/2147483647", L"/$7FFFFFFF"};
    for (const wchar_t* option : options) {
        SCOPED_TRACE(testing::Message() << "option: " << ToUtf8(option));
        ZemkoRun& run = Launch(std::wstring(L"probe.exe ") + option);
        ASSERT_NE(run.WaitForMainWindow(kAppearMs), nullptr);
        Sleep(1200);
        EXPECT_TRUE(run.Process().IsRunning());
        EXPECT_TRUE(run.MessageBoxes().empty());
        EXPECT_TRUE(run.ListItems().empty());
        EXPECT_TRUE(ProbeStarts().empty());
    }
}

// Three probes with no pause are all started, and the run takes a fraction of the second the
// default interval would give each. It is timed from the program's first message, not from the
// process's creation: Wine alone can take two seconds to start a program on a busy machine.
TEST_F(CommandLineTest, IntervalZeroStartsOneEntryAfterTheOtherWithoutPause)
{
    AddProbe(L"probe.exe");
    ZemkoRun& run = Launch(L"probe.exe probe.exe probe.exe /0");
    const RunRecord record = run.WatchUntilExit(kEndMs);
    ASSERT_TRUE(EndedListing(record, {L"PROBE.EXE", L"PROBE.EXE", L"PROBE.EXE"}));
    EXPECT_TIME_LT(*run.Process().ExitedAtMs() - record.startedAtMs, 2000);
    EXPECT_TRUE(WaitForProbeStarts(3, 5000));
    EXPECT_EQ(ProbeStarts().size(), 3u);
}

// The only test that waits for the default second: from start-up to the start, and from the
// start to the end. Start-up is the program's first message, so that Wine's own start of the
// process does not count; the start is when the list got its line for the pause before it, and
// when the probe began for the pause after it.
TEST_F(CommandLineTest, WithoutAnIntervalOptionThePauseIsOneSecond)
{
    AddProbe(L"probe.exe");
    ZemkoRun& run = Launch(L"probe.exe");
    const RunRecord record = run.WatchUntilExit(kEndMs);
    ASSERT_TRUE(EndedListing(record, {L"PROBE.EXE"}));
    EXPECT_TIME_GE(record.lines[0].addedAtMs - record.startedAtMs, 950);
    EXPECT_TIME_LE(record.lines[0].addedAtMs - record.startedAtMs, 3000);
    ASSERT_TRUE(WaitForProbeStarts(1, 5000));
    const std::int64_t startedAt = ProbeStarts().front().atMs;
    EXPECT_TIME_GE(*run.Process().ExitedAtMs() - run.Process().CreatedAtMs(), 1950);
    EXPECT_TIME_GE(*run.Process().ExitedAtMs() - startedAt, 500);
    EXPECT_TIME_LE(*run.Process().ExitedAtMs() - startedAt, 1400);
}

}  // namespace
}  // namespace zemko_e2e
