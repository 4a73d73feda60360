// Forms and their controls: the objects behind the windows are whole for as long as the windows
// get messages, and what the handlers read from a control's messages is in the program's own
// single-byte text.
#include "vcl/Application.h"
#include "vcl/Form.h"
#include "vcl/Label.h"
#include "vcl/ListBox.h"
#include "vcl/Timer.h"

#include "message_pump.h"
#include "test_thread.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <string>

namespace {

using zemko_test::PumpMessages;

// Hardware faults (access violations and the like) raised on any thread while it exists, seen
// before any handler of the system's could swallow them.
class FaultCounter {
public:
    FaultCounter() : handler_(AddVectoredExceptionHandler(1, &FaultCounter::Count)) {}
    ~FaultCounter() { RemoveVectoredExceptionHandler(handler_); }
    FaultCounter(const FaultCounter&) = delete;
    FaultCounter& operator=(const FaultCounter&) = delete;

    int Faults() const { return faults_; }

private:
    static LONG CALLBACK Count(EXCEPTION_POINTERS* exception)
    {
        // Error severity: faults, not the C++ exceptions or debug messages that also pass here.
        if ((exception->ExceptionRecord->ExceptionCode & 0xF0000000u) == 0xC0000000u) {
            ++faults_;
        }
        return EXCEPTION_CONTINUE_SEARCH;
    }

    static inline std::atomic<int> faults_{0};
    PVOID handler_;
};

// A window of another thread, as another application's would be, that takes the activation
// whenever asked.
class OtherThreadWindow {
public:
    OtherThreadWindow() { created_.WaitFor(INFINITE); }
    ~OtherThreadWindow()
    {
        PostMessageW(window_, WM_CLOSE, 0, 0);
        thread_.Join();
    }
    OtherThreadWindow(const OtherThreadWindow&) = delete;
    OtherThreadWindow& operator=(const OtherThreadWindow&) = delete;

    void Activate() const { SetForegroundWindow(window_); }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_DESTROY) {
            PostQuitMessage(0);
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    void Run()
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"OtherThreadWindow";
        RegisterClassW(&windowClass);
        const HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"other",
            WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100, nullptr, nullptr,
            windowClass.hInstance, nullptr);
        SetForegroundWindow(window);
        window_ = window;
        created_.Set();
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            DispatchMessageW(&message);
        }
        UnregisterClassW(windowClass.lpszClassName, windowClass.hInstance);
    }

    HWND window_ = nullptr;
    zemko_test::ManualResetEvent created_;
    zemko_test::JoiningThread thread_{[this] { Run(); }};  // last: it uses the members above
};

const TFormDescription TestFormDescription{
    .ClassName = "TLifetimeTestForm",
    .Caption = "lifetime",
    .Border = TBorderStyle::Dialog,
    .SizeIsClient = true,
    .Width = 300,
    .Height = 200,
    .Left = 0,
    .Top = 0,
    .Position = TPosition::ScreenCenter,
    .StayOnTop = TStayOnTop::Always,
    .Visible = true,
    .Font = TFontDescription{},
    .IconId = 0,
};
const TControlDescription TestLabel{.Name = "Label1", .Left = 8, .Top = 8, .Caption = "label"};
const TControlDescription TestList{.Name = "ListBox1", .Left = 8, .Top = 30, .Width = 280, .Height = 150};

// A form like the program's main window: a label, a focused list and a timer of its own.
class TTestForm : public TForm {
public:
    explicit TTestForm(TApplication& application)
        : TForm(application, TestFormDescription),
          Label1(*this, TestLabel),
          ListBox1(*this, TestList),
          Timer1(application)
    {
        Loaded();
    }

    TLabel Label1;
    TListBox ListBox1;
    TTimer Timer1;
};

// Activation moving between this thread and another one sends the application window
// WM_ACTIVATEAPP while the application and its forms are being built and torn down.
// Used to fault in TApplication's constructor: its window, created visible, got WM_ACTIVATEAPP
// before the list of forms it walks had been built, and the system swallowed the fault.
TEST(LifetimeTest, NoFaultWhileTheApplicationAndItsFormsComeAndGo)
{
    FaultCounter counter;
    OtherThreadWindow other;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        other.Activate();
        {
            TApplication application;
            TTestForm* form = nullptr;
            application.CreateForm(form);
            form->ListBox1.Items.Add("line");
            PumpMessages(100);
            other.Activate();
            PumpMessages(100);
            form->Show();
            PumpMessages(100);
        }
        PumpMessages(50);
    }
    EXPECT_EQ(counter.Faults(), 0);
}

// A key-press handler sees each character as it was typed, whatever the code page: ASCII, an
// accented letter, a letter outside Windows-1252, and the euro sign, which Windows-1252 has at
// 0x80.
TEST(KeyPressTest, AControlsHandlerGetsTheCharacterAsTyped)
{
    TApplication application;
    TTestForm* form = nullptr;
    application.CreateForm(form);
    std::wstring keys;
    form->ListBox1.OnKeyPress = [&](TObject*, wchar_t& key) { keys += key; };
    const std::wstring typed = L"a$\u00E9\u0416\u20AC";
    for (const wchar_t character : typed) {
        PostMessageW(form->ListBox1.Handle(), WM_CHAR, character, 1);
    }
    PumpMessages(200);
    EXPECT_EQ(keys, typed);
}

}  // namespace
