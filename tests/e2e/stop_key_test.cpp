// The Home key on the list asks whether to stop; while it asks nothing is started, OK stops the
// run there and Cancel lets it go on.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "driver/remote_input.h"
#include "driver/remote_window.h"
#include "driver/text.h"
#include "driver/wait.h"
#include "zemko_fixture.h"

namespace zemko_e2e {
namespace {

struct KeyPress {
    const char* name;
    std::function<void(HWND list)> press;
};

// Typed keys go where the keyboard focus is, in the foreground window: the main window once it
// is up, the list inside it.
void TypeHomeHolding(HWND list, UINT heldKey)
{
    HWND main = GetAncestor(list, GA_ROOT);
    ASSERT_TRUE(WaitUntil(2000, [&] { return GetForegroundWindow() == main; }))
        << "the main window is not in the foreground; typed keys would go elsewhere";
    TypeKeyHolding(heldKey, VK_HOME);
}

// Posted to the list, and typed with and without each modifier: the key state the program sees
// then holds the modifier, and Alt turns the key-down into WM_SYSKEYDOWN.
const KeyPress kHomePresses[] = {
    {"Home posted", [](HWND list) { PostKeyDown(list, VK_HOME); }},
    {"Alt+Home posted", [](HWND list) { PostAltKeyDown(list, VK_HOME); }},
    {"Home typed", [](HWND list) { TypeHomeHolding(list, 0); }},
    {"Shift+Home typed", [](HWND list) { TypeHomeHolding(list, VK_SHIFT); }},
    {"Ctrl+Home typed", [](HWND list) { TypeHomeHolding(list, VK_CONTROL); }},
    {"Alt+Home typed", [](HWND list) { TypeHomeHolding(list, VK_MENU); }},
};

void ExpectStopBox(const MessageBoxContents& box)
{
    EXPECT_EQ(box.caption, L"Stop Zemko");
    EXPECT_EQ(box.text, L"Confirm Stop Process");
    std::vector<int> ids = box.buttonIds;
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{IDOK, IDCANCEL}));
    EXPECT_EQ(box.icon, nullptr) << "the stop box has an icon";
}

class StopKeyTest : public ZemkoTest {
protected:
    HWND AskToStopAfterTheFirstStart(const KeyPress& key);
};

// Starts three probes 400 ms apart and presses the key once the first is in the list; returns
// the stop box, or null.
HWND StopKeyTest::AskToStopAfterTheFirstStart(const KeyPress& key)
{
    ZemkoRun& run = Launch(L"probe.exe probe.exe probe.exe /400");
    if (!run.WaitForListItems(1, kAppearMs)) {
        return nullptr;
    }
    key.press(run.ListBox());
    return run.WaitForMessageBox(2000);
}

TEST_F(StopKeyTest, HomeAsksAndOkStopsWithNothingMoreStarted)
{
    AddProbe(L"probe.exe");
    for (const KeyPress& key : kHomePresses) {
        SCOPED_TRACE(key.name);
        ClearProbeLog();
        HWND box = AskToStopAfterTheFirstStart(key);
        ASSERT_NE(box, nullptr) << "no stop box";
        const MessageBoxContents contents = ReadMessageBox(box);
        ExpectStopBox(contents);
        const std::vector<std::wstring> listedWhenAsked = Run().ListItems();
        // While the program waits for the answer its list can be read from outside as well, and
        // what the recorder wrote down has to be what the list shows.
        EXPECT_EQ(ListBoxItems(Run().ListBox()).value_or(std::vector<std::wstring>{L"<no answer>"}),
            listedWhenAsked);
        Sleep(1000);  // two and a half intervals
        EXPECT_EQ(Run().ListItems(), listedWhenAsked);
        ASSERT_NE(contents.ButtonWithId(IDOK), nullptr);
        PostClick(contents.ButtonWithId(IDOK));
        const RunRecord afterOk = Run().WatchUntilExit(kEndMs);
        ASSERT_TRUE(afterOk.exited);
        EXPECT_EQ(afterOk.exitCode, 0u);
        // Every start is listed, so a list that did not grow says that nothing more was started.
        EXPECT_EQ(afterOk.Texts(), listedWhenAsked);
        ASSERT_TRUE(WaitForProbeStarts(listedWhenAsked.size(), 5000));
        EXPECT_EQ(ProbeStarts().size(), listedWhenAsked.size());
    }
}

TEST_F(StopKeyTest, CancelLetsTheRunGoOn)
{
    AddProbe(L"probe.exe");
    HWND box = AskToStopAfterTheFirstStart(kHomePresses[0]);
    ASSERT_NE(box, nullptr) << "no stop box";
    const MessageBoxContents contents = ReadMessageBox(box);
    const size_t listedWhenAsked = Run().ListItems().size();
    Sleep(1000);
    EXPECT_EQ(Run().ListItems().size(), listedWhenAsked);
    ASSERT_NE(contents.ButtonWithId(IDCANCEL), nullptr);
    PostClick(contents.ButtonWithId(IDCANCEL));
    const RunRecord afterCancel = Run().WatchUntilExit(kEndMs);
    ASSERT_TRUE(afterCancel.exited);
    EXPECT_EQ(afterCancel.exitCode, 0u);
    EXPECT_EQ(
        afterCancel.Texts(), (std::vector<std::wstring>{L"PROBE.EXE", L"PROBE.EXE", L"PROBE.EXE"}));
    EXPECT_TRUE(WaitForProbeStarts(3, 5000));
}

// Only the key going down asks: its release alone, or another key, does not.
TEST_F(StopKeyTest, OtherKeysDoNotAsk)
{
    const KeyPress others[] = {
        {"Home released", [](HWND list) { PostKeyUp(list, VK_HOME); }},
        {"End", [](HWND list) { PostKeyDown(list, VK_END); }},
        {"Escape", [](HWND list) { PostKeyDown(list, VK_ESCAPE); }},
    };
    ZemkoRun& run = Launch(L"missing.exe /60000");
    ASSERT_NE(run.WaitForMainWindow(kAppearMs), nullptr);
    HWND list = run.ListBox();
    ASSERT_NE(list, nullptr);
    for (const KeyPress& key : others) {
        SCOPED_TRACE(key.name);
        key.press(list);
        EXPECT_EQ(run.WaitForMessageBox(600), nullptr);
        EXPECT_TRUE(run.Process().IsRunning());
    }
}

bool IsTopMost(HWND window)
{
    return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

// While it asks, the main window is an ordinary window, so that nothing of it covers the question;
// afterwards it is on top again with the focus on its list. The box's own keys answer it. The run
// waits a minute for its only entry: one that went on to its end would take the window away
// before the test, however slow the machine, had asked twice.
TEST_F(StopKeyTest, TheMainWindowStepsDownWhileAskingAndComesBackWithTheFocus)
{
    ZemkoRun& run = Launch(L"missing.exe /60000");
    HWND main = run.WaitForMainWindow(kAppearMs);
    ASSERT_NE(main, nullptr);
    HWND list = run.ListBox();
    ASSERT_TRUE(WaitUntil(2000, [&] { return FocusedWindowOfThreadOf(main) == list; }));
    ASSERT_TRUE(IsTopMost(main));

    PostKeyDown(list, VK_HOME);
    HWND box = run.WaitForMessageBox(2000);
    ASSERT_NE(box, nullptr) << "no stop box";
    EXPECT_TRUE(WaitUntil(1000, [&] { return !IsTopMost(main); }))
        << "the main window stays on top of the question";
    EXPECT_FALSE(IsWindowEnabled(main)) << "the main window takes input while asking";

    PostKeyDown(box, VK_ESCAPE);  // Escape answers Cancel
    ASSERT_TRUE(WaitUntil(2000, [&] { return run.MessageBoxes().empty(); }));
    EXPECT_TRUE(WaitUntil(1000, [&] { return IsTopMost(main) && IsWindowEnabled(main); }));
    EXPECT_TRUE(WaitUntil(1000, [&] { return FocusedWindowOfThreadOf(main) == list; }));

    PostKeyDown(list, VK_HOME);
    box = run.WaitForMessageBox(2000);
    ASSERT_NE(box, nullptr) << "no stop box the second time";
    PostKeyDown(box, VK_RETURN);  // Enter answers OK, the default button
    const RunRecord record = run.WatchUntilExit(kEndMs);
    ASSERT_TRUE(record.exited);
    EXPECT_EQ(record.exitCode, 0u);
}

// With the last entry taken, only the end-of-run tick is left: OK ends the program at once,
// Cancel lets that tick come.
TEST_F(StopKeyTest, AfterTheLastEntryOkEndsAtOnceAndCancelLetsTheEndCome)
{
    AddProbe(L"probe.exe");
    for (const int answer : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(answer == IDOK ? "OK" : "Cancel");
        ClearProbeLog();
        ZemkoRun& run = Launch(L"probe.exe /1500");
        ASSERT_TRUE(run.WaitForListItems(1, kAppearMs));
        PostKeyDown(run.ListBox(), VK_HOME);
        HWND box = run.WaitForMessageBox(2000);
        ASSERT_NE(box, nullptr) << "no stop box";
        Sleep(2000);  // past the end-of-run tick, which the question holds off
        EXPECT_TRUE(run.Process().IsRunning()) << "the run ended while asking";
        EXPECT_EQ(run.ListItems(), std::vector<std::wstring>{L"PROBE.EXE"});
        PostClick(ReadMessageBox(box).ButtonWithId(answer));
        const RunRecord record = run.WatchUntilExit(kEndMs);
        ASSERT_TRUE(EndedListing(record, {L"PROBE.EXE"}));
        ASSERT_TRUE(WaitForProbeStarts(1, 5000));
        EXPECT_EQ(ProbeStarts().size(), 1u);
    }
}

// Tab is the window's own key for moving the focus: it reaches no handler, so it never asks,
// and with the list the only control the focus stays there.
TEST_F(StopKeyTest, TabMovesNoFocusAndNeverAsks)
{
    ZemkoRun& run = Launch(L"missing.exe /60000");
    HWND main = run.WaitForMainWindow(kAppearMs);
    ASSERT_NE(main, nullptr);
    HWND list = run.ListBox();
    ASSERT_TRUE(WaitUntil(2000, [&] { return FocusedWindowOfThreadOf(main) == list; }));
    PostKeyDown(list, VK_TAB);
    EXPECT_EQ(run.WaitForMessageBox(600), nullptr);
    EXPECT_EQ(FocusedWindowOfThreadOf(main), list);
}

}  // namespace
}  // namespace zemko_e2e
