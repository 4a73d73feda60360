// Zemko's windows as a user sees them: the main window with its list while entries are
// started, the usage window when there is nothing to start.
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

using WindowsTest = ZemkoTest;

constexpr wchar_t kUsageText[] = L"Usage : ZEMKO Prog1 Prog2 Prog3 /1000";

// A run whose only entry waits a minute: the main window stays up, the list stays empty.
constexpr wchar_t kWaitingRun[] = L"missing.exe /60000";

std::vector<std::wstring> TextsOf(const std::vector<HWND>& windows)
{
    std::vector<std::wstring> texts;
    for (HWND window : windows) {
        texts.push_back(TextOf(window).value_or(L"<no answer>"));
    }
    return texts;
}

bool Contains(const std::vector<std::wstring>& texts, std::wstring_view wanted)
{
    for (const std::wstring& text : texts) {
        if (text == wanted) {
            return true;
        }
    }
    return false;
}

TEST_F(WindowsTest, MainWindowIsAFixedAlwaysOnTopDialogCentredOnTheScreen)
{
    HWND main = Launch(kWaitingRun).WaitForMainWindow(kAppearMs);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(TextOf(main), L"ZEMKO");
    const LONG_PTR style = GetWindowLongPtrW(main, GWL_STYLE);
    EXPECT_EQ(style & WS_DLGFRAME, WS_DLGFRAME);
    EXPECT_EQ(style & WS_THICKFRAME, 0);
    EXPECT_EQ(GetWindowLongPtrW(main, GWL_EXSTYLE) & WS_EX_TOPMOST, WS_EX_TOPMOST);
    const SIZE client = ClientSizeOf(main);
    EXPECT_EQ(client.cx, 443);
    EXPECT_EQ(client.cy, 251);
    RECT frame = {};
    GetWindowRect(main, &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    EXPECT_NEAR(frame.left, (GetSystemMetrics(SM_CXSCREEN) - width) / 2, 2);
    EXPECT_NEAR(frame.top, (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 2);
}

// The heading, the "Programs Running" label and the list, which holds the keyboard focus.
TEST_F(WindowsTest, MainWindowShowsItsLabelsAndTheListWithTheFocus)
{
    ZemkoRun& run = Launch(kWaitingRun);
    HWND main = run.WaitForMainWindow(kAppearMs);
    ASSERT_NE(main, nullptr);
    const std::vector<HWND> labels = FindChildren(main, L"Static");
    EXPECT_EQ(labels.size(), 2u);
    EXPECT_TRUE(Contains(TextsOf(labels), L"Programs Running")) << labels.size() << " labels";
    const std::vector<HWND> lists = FindChildren(main, L"ListBox");
    ASSERT_EQ(lists.size(), 1u);
    const RECT listFrame = RectInParentClient(lists.front());
    EXPECT_EQ(listFrame.left, 16);
    EXPECT_EQ(listFrame.top, 48);
    EXPECT_EQ(listFrame.right - listFrame.left, 409);
    EXPECT_EQ(listFrame.bottom - listFrame.top, 169);
    EXPECT_TRUE(run.ListItems().empty());
    HWND list = lists.front();
    EXPECT_TRUE(WaitUntil(2000, [&] { return FocusedWindowOfThreadOf(main) == list; }))
        << "the focus is on " << FocusedWindowOfThreadOf(main) << ", not on the list " << list;
}

// Every way of having nothing to start ends in the usage window, the main window hidden.
TEST_F(WindowsTest, ShowsTheUsageWindowWhenThereIsNothingToStart)
{
    struct Case {
        const char* name;
        const char* config;  // null: no Zemko.CFG
        const wchar_t* arguments;
    };
    const Case cases[] = {
        {"no arguments, no file", nullptr, L""},
        {"blanks only", nullptr, L"   "},
        {"an option alone", nullptr, L"/200"},
        {"empty file", "", L""},
        {"empty lines only", "\r\n\n\r", L""},
        {"BOM only", "\xEF\xBB\xBF", L""},
        {"options only", "/200\r\n/300\r\n", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileW(PathOf(L"Zemko.CFG").c_str());
        if (c.config) {
            WriteConfig(c.config);
        }
        ZemkoRun& run = Launch(c.arguments);
        HWND usage = run.WaitForUsageWindow(kAppearMs);
        ASSERT_NE(usage, nullptr);
        EXPECT_EQ(TextOf(usage), L"Informations");
        EXPECT_TRUE(Contains(TextsOf(FindChildren(usage, L"Static")), kUsageText));
        const std::vector<HWND> buttons = FindChildren(usage, L"Button");
        ASSERT_EQ(buttons.size(), 1u);
        EXPECT_EQ(TextOf(buttons.front()), L"OK");
        EXPECT_EQ(run.MainWindow(), nullptr);
        EXPECT_TRUE(run.MessageBoxes().empty());
        PostClick(buttons.front());
        ASSERT_TRUE(run.Process().WaitForExit(kEndMs));
        EXPECT_EQ(run.Process().ExitCode(), 0u);
    }
}

// OK by mouse or keyboard, or the close box of the title bar: each ends the program.
TEST_F(WindowsTest, TheUsageWindowEndsTheProgramWhenClosedAnyWay)
{
    struct Case {
        const char* name;
        std::function<void(HWND usage, HWND ok)> close;
    };
    const auto pressKeyOnFocus = [](UINT key) {
        return [key](HWND usage, HWND ok) {
            EXPECT_TRUE(WaitUntil(2000, [&] { return FocusedWindowOfThreadOf(usage) == ok; }))
                << "the OK button does not get the focus";
            PostKeyDown(ok, key);
            PostKeyUp(ok, key);
        };
    };
    const Case cases[] = {
        {"OK clicked", [](HWND, HWND ok) { PostClick(ok); }},
        {"Enter", pressKeyOnFocus(VK_RETURN)},
        {"Space", pressKeyOnFocus(VK_SPACE)},
        {"WM_CLOSE", [](HWND usage, HWND) { PostMessageW(usage, WM_CLOSE, 0, 0); }},
        {"close box", [](HWND usage, HWND) { PostMessageW(usage, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZemkoRun& run = Launch();
        HWND usage = run.WaitForUsageWindow(kAppearMs);
        ASSERT_NE(usage, nullptr);
        HWND ok = FindChild(usage, L"Button");
        ASSERT_NE(ok, nullptr);
        c.close(usage, ok);
        ASSERT_TRUE(run.Process().WaitForExit(kEndMs));
        EXPECT_EQ(run.Process().ExitCode(), 0u);
    }
}

}  // namespace
}  // namespace zemko_e2e
