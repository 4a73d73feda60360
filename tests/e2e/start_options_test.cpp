// The options that say how a program starts, for one entry or for the whole run: "/MIN" shows
// its window minimized and leaves the focus where it was, "/LOW" runs it below normal priority;
// and "/NET", on a machine whose network is up, starts the entry as it would start without it.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "driver/remote_window.h"
#include "readiness_fixture.h"
#include "time_bound.h"
#include "vcl/Network.h"

namespace zemko_e2e {
namespace {

class StartOptionsTest : public ReadinessTest {};

// What each entry's program read of its own priority.
TEST_F(StartOptionsTest, LowStartsTheProgramBelowNormalPriority)
{
    struct PriorityRow {
        const char* name;
        std::wstring arguments;
        std::vector<unsigned long> priorities;
    };
    AddProbe(L"probe.exe");
    const PriorityRow rows[] = {
        {"one entry", L"/0 \"/LOW probe.exe\" probe.exe", {BELOW_NORMAL_PRIORITY_CLASS, NORMAL_PRIORITY_CLASS}},
        {"the whole run", L"/LOW /0 probe.exe probe.exe", {BELOW_NORMAL_PRIORITY_CLASS, BELOW_NORMAL_PRIORITY_CLASS}},
        {"none", L"/0 probe.exe", {NORMAL_PRIORITY_CLASS}},
    };
    for (const PriorityRow& row : rows) {
        SCOPED_TRACE(row.name);
        const RunRecord record = LaunchRun(row.arguments).WatchUntilExit(kRunMs);
        const std::vector<ProbeStart> starts = StartsOnceLogged(row.priorities.size());
        ASSERT_EQ(starts.size(), row.priorities.size());
        for (size_t i = 0; i < starts.size(); ++i) {
            EXPECT_EQ(starts[i].priorityClass, row.priorities[i]) << i;
        }
    }
}

// The program's window, shown with the command its start gave it, as a program shows its first
// window: minimized, and Zemko's window, which was in front, stays there with the focus.
TEST_F(StartOptionsTest, MinShowsTheProgramMinimizedAndZemkoKeepsTheFocus)
{
    struct ShowRow {
        const char* name;
        std::wstring arguments;
        unsigned showCommand;
    };
    AddPaced(L"window.exe");
    const ShowRow rows[] = {
        {"one entry", L"\"/MIN window.exe\" /4000", SW_SHOWMINNOACTIVE},
        {"the whole run", L"/MIN window.exe /4000", SW_SHOWMINNOACTIVE},
        {"none", L"window.exe /4000", SW_SHOW},
    };
    for (const ShowRow& row : rows) {
        SCOPED_TRACE(row.name);
        ZemkoRun& run = LaunchRun(row.arguments);
        const HWND main = run.WaitForMainWindow(kAppearMs);
        ASSERT_NE(main, nullptr);
        const std::vector<ProbeStart> starts = StartsOnceLogged(1);
        ASSERT_EQ(starts.size(), 1u);
        ASSERT_TRUE(starts[0].readyAtMs.has_value());
        EXPECT_EQ(starts[0].showCommand, row.showCommand);
        const std::vector<HWND> windows = TopLevelWindowsOf(ProcessOfTheRun(L"window.exe"));
        HWND shown = nullptr;
        for (const HWND window : windows) {
            if (TextOf(window) == std::wstring(L"WINDOW")) {
                shown = window;
            }
        }
        ASSERT_NE(shown, nullptr);
        const bool minimized = row.showCommand == SW_SHOWMINNOACTIVE;
        EXPECT_EQ(IsIconic(shown) != FALSE, minimized);
        if (minimized) {
            EXPECT_EQ(GetForegroundWindow(), main);
        }
        EndWhatTheRunStarted();
    }
}

// Where the machine is online the network is there at the entry's first look: the start comes
// as soon as it would without "/NET".
TEST_F(StartOptionsTest, NetOnAMachineThatIsOnlineCostsNextToNothing)
{
    if (!MachineHasNetwork()) {
        GTEST_SKIP() << "this machine has no network: no adapter with an address and a default gateway";
    }
    AddProbe(L"probe.exe");
    std::vector<std::int64_t> firstStart;
    for (const std::wstring arguments : {L"/500 probe.exe", L"/500 \"/NET probe.exe\""}) {
        SCOPED_TRACE(ToUtf8(arguments));
        ZemkoRun& run = LaunchRun(arguments);
        const RunRecord record = run.WatchUntilExit(kRunMs);
        ASSERT_TRUE(EndedListing(record, {L"PROBE.EXE"}));
        const std::vector<ProbeStart> starts = StartsOnceLogged(1);
        ASSERT_EQ(starts.size(), 1u);
        firstStart.push_back(starts[0].createdAtMs - record.startedAtMs);
        EXPECT_GE(firstStart.back(), 500 - kTickSlackMs);
    }
    EXPECT_TIME_LE(firstStart[1], firstStart[0] + 300);
}

}  // namespace
}  // namespace zemko_e2e
