// Once the program started last is ready, the next start waits for it and the processors to
// settle, the machine's share measured against what other work kept it doing before: on a
// machine that other work keeps busy, programs follow their readiness; a program that computes
// right after its window, or a moment after it, holds the next start until it stops, on a quiet
// machine and on a busy one.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "driver/remote_input.h"
#include "driver/remote_window.h"
#include "readiness_fixture.h"
#include "time_bound.h"

namespace zemko_e2e {
namespace {

// The longest wait of these runs, far beyond what any of their starts takes on a machine that is
// not emulated: a start held to it shows at once.
const DWORD kLongWaitMs = zemko_test::HangTimeout<DWORD>(10000);
// How long the run watches a program after its readiness (ProgramWatchMs), longer than the span
// the processors settle over.
constexpr std::int64_t kSettleMs = 150;

TEST_F(ReadinessTest, OnAMachineOtherWorkKeepsBusyProgramsFollowTheirReadinessNotTheLimit)
{
    const std::vector<std::wstring> programs = {L"a\\ready-0.exe", L"b\\ready-0.exe", L"c\\ready-0.exe"};
    for (const std::wstring& program : programs) {
        AddPaced(program);
    }
    AddProbe(L"probe.exe");
    ASSERT_TRUE(MakeTheMachineBusy(30)) << "the other work never showed on the processors";
    LaunchRun(L"/IDLE:" + std::to_wstring(kLongWaitMs) +
        L" /0 a\\ready-0.exe b\\ready-0.exe c\\ready-0.exe probe.exe");
    const RunRecord record = Run().WatchUntilExit(kRunMs + 4 * kLongWaitMs);
    ASSERT_TRUE(EndedListing(record,
        {L"A\\READY-0.EXE", L"B\\READY-0.EXE", L"C\\READY-0.EXE", L"PROBE.EXE"}));
    const std::vector<ProbeStart> starts = StartsOnceLogged(4);
    ASSERT_EQ(starts.size(), 4u);
    for (size_t i = 0; i + 1 < starts.size(); ++i) {
        SCOPED_TRACE(ToUtf8(programs[i]));
        ASSERT_TRUE(starts[i].readyAtMs.has_value());
        const std::int64_t afterReady = starts[i + 1].createdAtMs - *starts[i].readyAtMs;
        EXPECT_GE(afterReady, 0) << "the next start came before the program was ready";
        EXPECT_TIME_LE(afterReady, kSettleMs + kLateMs);
        EXPECT_TIME_LT(GapMs(starts[i], starts[i + 1]), static_cast<std::int64_t>(kLongWaitMs) / 2);
    }
}

// Ready at once, then computing on every processor: the run waits for the work to end, then
// settles, with a pause or none to hide behind, on a quiet machine and on a busy one.
TEST_F(ReadinessTest, ProgramComputingRightAfterItsWindowHoldsTheNextStartUntilItsWorkEnds)
{
    struct BusyRow {
        std::wstring program;
        std::wstring options;
        int otherWork;  // the share of every processor that other work keeps busy
    };
    const BusyRow rows[] = {
        {L"busy-1200.exe", L"/IDLE:3000 /200", 0},
        {L"busy-1500.exe", L"/IDLE:" + std::to_wstring(kLongWaitMs) + L" /0", 0},
        {L"busy-1500.exe", L"/IDLE:" + std::to_wstring(kLongWaitMs) + L" /0", 30},
    };
    AddPaced(L"busy-1200.exe");
    AddPaced(L"busy-1500.exe");
    AddProbe(L"probe.exe");
    for (const BusyRow& row : rows) {
        SCOPED_TRACE(ToUtf8(row.options + L" " + row.program) + ", other work keeping the processors " +
            std::to_string(row.otherWork) + " % busy");
        if (row.otherWork > 0) {
            ASSERT_TRUE(MakeTheMachineBusy(row.otherWork)) << "the other work never showed on the processors";
        }
        LaunchRun(row.options + L" " + row.program + L" probe.exe");
        HWND status = StatusLine();
        ASSERT_NE(status, nullptr) << "no status line";
        const RunRecord record = Run().WatchUntilExit(kRunMs + kLongWaitMs);
        ASSERT_TRUE(EndedListing(record, {AsciiUpper(row.program), L"PROBE.EXE"}));
        const std::vector<ProbeStart> starts = StartsOnceLogged(2);
        ASSERT_EQ(starts.size(), 2u);
        ASSERT_TRUE(starts[0].readyAtMs && starts[0].busyUntilMs);
        EXPECT_GE(starts[1].createdAtMs, *starts[0].busyUntilMs)
            << "started " << *starts[0].busyUntilMs - starts[1].createdAtMs
            << " ms before the first program stopped computing";
        EXPECT_TIME_LE(starts[1].createdAtMs - *starts[0].busyUntilMs, kSettleMs + kLateMs);
        EXPECT_TRUE(Contains(
            TextsGiven(record.textsSet, status, record.lines[0].addedAtMs, record.lines[1].addedAtMs),
            kProcessorsText));
        EndWhatTheRunStarted();
    }
}

// Three programs that each begin their work a moment after their message loop first waits, on
// every processor or on one thread only (which the machine's share all but hides), with other
// work keeping every processor 0, 30 or 80 % busy: no start comes before the work of the program
// before it has ended, and each comes within the settling and a margin after.
TEST_F(ReadinessTest, WorkThatBeginsAMomentAfterReadinessHoldsTheNextStartUntilItEnds)
{
    struct LateRow {
        const wchar_t* kind;
        int delayMs;
        int otherWork;
    };
    const LateRow rows[] = {
        {L"after", 10, 0}, {L"after", 10, 30}, {L"after", 10, 80},
        {L"after", 100, 0}, {L"after", 100, 30}, {L"after", 100, 80},
        {L"thread", 100, 0}, {L"thread", 100, 80},
    };
    AddProbe(L"probe.exe");
    for (const LateRow& row : rows) {
        const std::wstring program = std::wstring(row.kind) + std::to_wstring(row.delayMs) + L"-1000.exe";
        SCOPED_TRACE(ToUtf8(program) + ", other work keeping the processors " + std::to_string(row.otherWork) +
                     " % busy");
        const std::vector<std::wstring> copies = {L"a\\" + program, L"b\\" + program, L"c\\" + program};
        std::wstring entries;
        for (const std::wstring& copy : copies) {
            AddPaced(copy);
            entries += L" " + copy;
        }
        if (row.otherWork > 0) {
            ASSERT_TRUE(MakeTheMachineBusy(row.otherWork)) << "the other work never showed on the processors";
        }
        LaunchRun(L"/IDLE:" + std::to_wstring(kLongWaitMs) + L" /0" + entries + L" probe.exe");
        const RunRecord record = Run().WatchUntilExit(kRunMs + 4 * kLongWaitMs);
        ASSERT_EQ(record.lines.size(), copies.size() + 1);
        const std::vector<ProbeStart> starts = StartsOnceLogged(copies.size() + 1);
        ASSERT_EQ(starts.size(), copies.size() + 1);
        for (size_t i = 0; i < copies.size(); ++i) {
            SCOPED_TRACE(ToUtf8(copies[i]));
            ASSERT_TRUE(starts[i].readyAtMs && starts[i].busyUntilMs);
            EXPECT_GE(starts[i + 1].createdAtMs, *starts[i].busyUntilMs)
                << "started " << *starts[i].busyUntilMs - starts[i + 1].createdAtMs
                << " ms before the program before it stopped computing";
            EXPECT_TIME_LE(starts[i + 1].createdAtMs - *starts[i].busyUntilMs, kSettleMs + kLateMs);
        }
        EndWhatTheRunStarted();
        EndBusyMachine();
    }
}

// Home while the run waits for the processors, or for the program a stub handed over to, asks;
// OK stops the run there.
TEST_F(ReadinessTest, HomeStopsTheRunWhileItWaitsForTheProcessorsOrForAStubsProgram)
{
    struct HomeRow {
        const char* name;
        std::wstring entry;
        std::wstring listed;
        std::wstring waitText;
    };
    const HomeRow rows[] = {
        {"the processors", L"busy-20000.exe", L"BUSY-20000.EXE", kProcessorsText},
        {"a stub's program", L"bin\\handover-20000.exe", L"BIN\\HANDOVER-20000.EXE",
            WaitingFor(L"HANDOVER-20000.EXE")},
    };
    AddPaced(L"busy-20000.exe");
    AddPaced(L"bin\\handover-20000.exe");
    AddPaced(L"bin\\ready-20000.exe");
    AddProbe(L"probe.exe");
    for (const HomeRow& row : rows) {
        SCOPED_TRACE(row.name);
        ZemkoRun& run = LaunchRun(L"/IDLE:" + std::to_wstring(RoomToGetReady(30000)) + L" /0 " +
            row.entry + L" probe.exe");
        HWND status = StatusLine();
        ASSERT_NE(status, nullptr) << "no status line";
        // Before its first start, the run reads the processors too.
        ASSERT_TRUE(run.WaitForListItems(1, kAppearMs)) << "the first entry never started";
        ASSERT_TRUE(WaitForStatus(status, row.waitText)) << "the run never waited";
        PostKeyDown(run.ListBox(), VK_HOME);
        HWND box = run.WaitForMessageBox(2000);
        ASSERT_NE(box, nullptr) << "no stop box";
        const MessageBoxContents contents = ReadMessageBox(box);
        EXPECT_EQ(contents.text, L"Confirm Stop Process");
        ASSERT_NE(contents.ButtonWithId(IDOK), nullptr);
        PostClick(contents.ButtonWithId(IDOK));
        const RunRecord record = run.WatchUntilExit(kEndMs);
        ASSERT_TRUE(EndedListing(record, {row.listed}));
        EndWhatTheRunStarted();
    }
}

}  // namespace
}  // namespace zemko_e2e
