// The timer's semantics, and the one dispatch that turns an exception out of an event handler
// into the error box.
#include "core/Exceptions.h"
#include "vcl/Application.h"
#include "vcl/Timer.h"
#include "vcl/WideText.h"

#include "message_pump.h"
#include "test_thread.h"
#include "time_bound.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

namespace {

using zemko_test::PumpMessages;
using zemko_test::PumpMessagesUntil;

using Clock = ULONGLONG;

Clock Now()
{
    return GetTickCount64();
}

TEST(TimerTest, TicksEveryIntervalOnlyWhileEnabled)
{
    TApplication application;
    TTimer timer(application);
    std::vector<Clock> ticks;
    timer.OnTimer = [&](TObject*) { ticks.push_back(Now()); };
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 1000u);

    timer.SetInterval(100);
    PumpMessages(250);
    EXPECT_TRUE(ticks.empty()) << "ticked while disabled";

    const Clock enabled = Now();
    timer.SetEnabled(true);
    ASSERT_TRUE(PumpMessagesUntil(2000, [&] { return ticks.size() >= 5; }))
        << ticks.size() << " ticks";
    EXPECT_TIME_GE(ticks[0] - enabled, 80u) << "the first tick comes one interval after enabling";
    EXPECT_TIME_LE(ticks[0] - enabled, 300u);

    timer.SetEnabled(false);
    ticks.clear();
    PumpMessages(300);
    EXPECT_TRUE(ticks.empty()) << "ticked after being disabled";
}

TEST(TimerTest, IntervalZeroNeverTicks)
{
    TApplication application;
    TTimer timer(application);
    int ticks = 0;
    timer.OnTimer = [&](TObject*) { ++ticks; };
    timer.SetInterval(0);
    timer.SetEnabled(true);
    PumpMessages(300);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(ticks, 0);
}

TEST(TimerTest, EnablingAgainKeepsTheRunningPeriod)
{
    TApplication application;
    TTimer timer(application);
    Clock firstTick = 0;
    timer.OnTimer = [&](TObject*) {
        if (firstTick == 0) {
            firstTick = Now();
        }
    };
    timer.SetInterval(600);
    const Clock enabled = Now();
    timer.SetEnabled(true);
    PumpMessages(300);
    timer.SetEnabled(true);
    ASSERT_TRUE(PumpMessagesUntil(2000, [&] { return firstTick != 0; })) << "it never ticked";
    EXPECT_TIME_LT(firstTick - enabled, 850u) << "the second SetEnabled(true) restarted the period";
}

// The timers' ticks all come through the application window: a tick asked for reaches its own
// timer only, and only while that timer is enabled. The requests are posted in order, so by the
// time the last one arrives the others have.
TEST(TimerTest, ATickAskedForReachesOnlyItsOwnEnabledTimer)
{
    TApplication application;
    std::optional<TTickRequest> forAGoneTimer;
    {
        TTimer gone(application);
        gone.SetEnabled(true);
        forAGoneTimer = gone.TickRequest();
    }
    TTimer later(application);
    int laterTicks = 0;
    later.OnTimer = [&](TObject*) { ++laterTicks; };
    later.SetInterval(60000);
    later.SetEnabled(true);
    TTimer disabled(application);
    int disabledTicks = 0;
    disabled.OnTimer = [&](TObject*) { ++disabledTicks; };

    forAGoneTimer->Post();
    disabled.TickRequest().Post();
    later.TickRequest().Post();
    ASSERT_TRUE(PumpMessagesUntil(2000, [&] { return laterTicks > 0; })) << "the tick never came";
    EXPECT_EQ(laterTicks, 1) << "another timer's tick reached it";
    EXPECT_EQ(disabledTicks, 0);
}

// What an error box showed: read by another thread, which then answers it with OK.
struct ShownBox {
    std::string caption;
    std::string text;
};

class BoxAnswerer {
public:
    explicit BoxAnswerer(DWORD threadId) : thread_([this, threadId] { Watch(threadId); }) {}
    ~BoxAnswerer() { Stop(); }
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;

    std::vector<ShownBox> Boxes()
    {
        Stop();
        return boxes_;
    }

private:
    void Stop()
    {
        stop_ = true;
        thread_.Join();
    }

    static BOOL CALLBACK FindBox(HWND window, LPARAM found)
    {
        wchar_t className[16] = {};
        GetClassNameW(window, className, 16);
        if (std::wstring(className) == L"#32770" && IsWindowVisible(window)) {
            *reinterpret_cast<HWND*>(found) = window;
            return FALSE;
        }
        return TRUE;
    }
    static std::string TextOf(HWND window)
    {
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
        return Narrow(text);
    }
    void Watch(DWORD threadId)
    {
        while (!stop_) {
            HWND box = nullptr;
            EnumThreadWindows(threadId, FindBox, reinterpret_cast<LPARAM>(&box));
            if (box != nullptr) {
                // The message text is the box's static control with id 0xFFFF.
                boxes_.push_back({TextOf(box), TextOf(GetDlgItem(box, 0xFFFF))});
                SendMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
                Sleep(100);
            }
            Sleep(20);
        }
    }

    std::atomic<bool> stop_{false};
    std::vector<ShownBox> boxes_;
    zemko_test::JoiningThread thread_;
};

TEST(DispatchTest, AnExceptionFromAHandlerIsShownAndTheLoopGoesOn)
{
    TApplication application;
    TTimer timer(application);
    int ticks = 0;
    timer.OnTimer = [&](TObject*) {
        ++ticks;
        if (ticks == 1) {
            throw EConvertError("'X' n'est pas une valeur entière correcte");
        }
        if (ticks == 2) {
            throw EInOutError(5, "Accès au fichier refusé");
        }
    };
    BoxAnswerer answerer(GetCurrentThreadId());
    timer.SetInterval(150);
    timer.SetEnabled(true);
    const bool wentOn = PumpMessagesUntil(5000, [&] { return ticks >= 4; });
    timer.SetEnabled(false);
    const std::vector<ShownBox> boxes = answerer.Boxes();

    EXPECT_TRUE(wentOn) << "the loop stopped after an exception: " << ticks << " ticks";
    ASSERT_GE(boxes.size(), 2u);
    // The title is the executable's name, its first letter as it is.
    EXPECT_EQ(application.Title(), "vcl_events_test");
    EXPECT_EQ(boxes[0].caption, "vcl_events_test");
    EXPECT_EQ(boxes[0].text, "'X' n'est pas une valeur entière correcte.");
    EXPECT_EQ(boxes[1].text, "Accès au fichier refusé.");
}

}  // namespace
