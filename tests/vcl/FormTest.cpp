// Forms and their controls: the objects behind the windows are whole for as long as the windows
// get messages, and what the handlers read from a control's messages is in the program's own
// single-byte text.
#include "vcl/Application.h"
#include "vcl/DeviceContext.h"
#include "vcl/Form.h"
#include "vcl/Label.h"
#include "vcl/ListBox.h"
#include "vcl/Timer.h"

#include "message_pump.h"
#include "test_thread.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <ostream>
#include <string>

namespace {

using zemko_test::PumpMessages;
using zemko_test::PumpMessagesUntil;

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
    PumpMessagesUntil(2000, [&] { return keys.size() >= typed.size(); });
    EXPECT_EQ(keys, typed);
}

// A form laid out like the program's main window: a label in a font of its own, and a list
// in the form's font with an item height of its own, taller than the font's lines.
const TFormDescription ScaledFormDescription{
    .ClassName = "TScaledTestForm",
    .Caption = "scaled",
    .Border = TBorderStyle::Dialog,
    .SizeIsClient = true,
    .Width = 443,
    .Height = 251,
    .Left = 0,
    .Top = 0,
    .Position = TPosition::ScreenCenter,
    .StayOnTop = TStayOnTop::Never,
    .Visible = true,
    .Font = TFontDescription{.Height = 11},
    .IconId = 0,
};
const TControlDescription ScaledLabel{.Name = "Label1", .Left = 24, .Top = 8, .Caption = "banner",
                                      .Font = TFontDescription{.Height = 19, .Bold = true}};
const TControlDescription ScaledList{.Name = "ListBox1", .Left = 16, .Top = 48, .Width = 409,
                                     .Height = 169, .ItemHeight = 16};

class TScaledTestForm : public TForm {
public:
    explicit TScaledTestForm(TApplication& application)
        : TForm(application, ScaledFormDescription),
          Label1(*this, ScaledLabel),
          ListBox1(*this, ScaledList)
    {
        Loaded();
    }

    TLabel Label1;
    TListBox ListBox1;
};

RECT RectInParentClient(HWND child)
{
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The character height of the control's font, in pixels.
int FontHeightOf(HWND control)
{
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
    return -font.lfHeight;
}

// The size of the label's text in the font it has now.
SIZE TextExtentOf(HWND label)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(label)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(label, text.data(), static_cast<int>(text.size()))));
    const TWindowDC dc(label);
    const TSelectedObject font(dc.Get(), reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32W(dc.Get(), text.c_str(), static_cast<int>(text.size()), &extent);
    return extent;
}

// Where the form and its controls are and how large their fonts are.
struct Layout {
    SIZE client{};
    POINT labelPlace{};
    SIZE labelSize{};
    int labelFontHeight = 0;
    RECT list{};
    int listFontHeight = 0;
    int itemHeight = 0;

    bool operator==(const Layout& other) const
    {
        return client.cx == other.client.cx && client.cy == other.client.cy &&
               labelPlace.x == other.labelPlace.x && labelPlace.y == other.labelPlace.y &&
               labelSize.cx == other.labelSize.cx && labelSize.cy == other.labelSize.cy &&
               labelFontHeight == other.labelFontHeight && EqualRect(&list, &other.list) &&
               listFontHeight == other.listFontHeight && itemHeight == other.itemHeight;
    }
};

std::ostream& operator<<(std::ostream& out, const Layout& layout)
{
    return out << "client " << layout.client.cx << "x" << layout.client.cy << ", label at "
               << layout.labelPlace.x << "," << layout.labelPlace.y << " " << layout.labelSize.cx
               << "x" << layout.labelSize.cy << " font " << layout.labelFontHeight << ", list "
               << layout.list.left << "," << layout.list.top << " "
               << layout.list.right - layout.list.left << "x" << layout.list.bottom - layout.list.top
               << " font " << layout.listFontHeight << " items " << layout.itemHeight;
}

Layout LayoutOf(const TScaledTestForm& form)
{
    Layout layout;
    RECT client{};
    GetClientRect(form.Handle(), &client);
    layout.client = SIZE{client.right, client.bottom};
    const RECT label = RectInParentClient(form.Label1.Handle());
    layout.labelPlace = POINT{label.left, label.top};
    layout.labelSize = SIZE{label.right - label.left, label.bottom - label.top};
    layout.labelFontHeight = FontHeightOf(form.Label1.Handle());
    layout.list = RectInParentClient(form.ListBox1.Handle());
    layout.listFontHeight = FontHeightOf(form.ListBox1.Handle());
    layout.itemHeight = static_cast<int>(SendMessageW(form.ListBox1.Handle(), LB_GETITEMHEIGHT, 0, 0));
    return layout;
}

// The frame the system suggests with WM_DPICHANGED: one whose client area is the form's own at
// the new DPI, the frame's borders as they are now.
RECT SuggestedFrame(HWND form, SIZE client)
{
    RECT frame{};
    RECT inner{};
    GetWindowRect(form, &frame);
    GetClientRect(form, &inner);
    const int borderWidth = frame.right - frame.left - inner.right;
    const int borderHeight = frame.bottom - frame.top - inner.bottom;
    return RECT{40, 30, 40 + client.cx + borderWidth, 30 + client.cy + borderHeight};
}

// Moved between monitors of 100 %, 150 % and 200 %, and back, the form is each time as a form
// made at that DPI is: every figure of its description scaled in proportion, the label fitted to
// its text in the new font, and the frame where the system put it. Made at 96 dpi here, the
// form's first layout is that of 96 dpi.
TEST(DpiChangeTest, TheFormIsLaidOutAgainAtEachNewDpi)
{
    struct Row {
        int dpi;
        SIZE client;
        POINT labelPlace;
        int labelFontHeight;
        RECT list;
        int listFontHeight;
        int itemHeight;
    };
    const Row rows[] = {
        {144, {665, 377}, {36, 12}, 29, {24, 72, 24 + 614, 72 + 254}, 17, 24},
        {96, {443, 251}, {24, 8}, 19, {16, 48, 16 + 409, 48 + 169}, 11, 16},
        {192, {886, 502}, {48, 16}, 38, {32, 96, 32 + 818, 96 + 338}, 22, 32},
        {96, {443, 251}, {24, 8}, 19, {16, 48, 16 + 409, 48 + 169}, 11, 16},
    };
    TApplication application;
    TScaledTestForm* form = nullptr;
    application.CreateForm(form);
    ASSERT_EQ(form->PixelsPerInch(), 96) << "this test starts from a screen at 100 %";
    // A label fits its text as it first paints.
    RedrawWindow(form->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    const Layout madeAt96 = LayoutOf(*form);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dpi);
        const RECT suggested = SuggestedFrame(form->Handle(), row.client);
        SendMessageW(form->Handle(), WM_DPICHANGED, MAKEWPARAM(row.dpi, row.dpi),
                     reinterpret_cast<LPARAM>(&suggested));
        const Layout layout = LayoutOf(*form);
        Layout expected;
        expected.client = row.client;
        expected.labelPlace = row.labelPlace;
        expected.labelSize = TextExtentOf(form->Label1.Handle());
        expected.labelFontHeight = row.labelFontHeight;
        expected.list = row.list;
        expected.listFontHeight = row.listFontHeight;
        expected.itemHeight = row.itemHeight;
        EXPECT_EQ(layout, expected);
        if (row.dpi == 96) {
            EXPECT_EQ(layout, madeAt96);
        }
        RECT frame{};
        GetWindowRect(form->Handle(), &frame);
        EXPECT_TRUE(EqualRect(&frame, &suggested))
            << frame.left << "," << frame.top << " to " << frame.right << "," << frame.bottom;
        EXPECT_EQ(form->PixelsPerInch(), row.dpi);
    }
}

// A form kept hidden until it is needed, as the usage window is, with the label of the form
// above: each label is as large as its text once the form shows.
const TFormDescription HiddenFormDescription{
    .ClassName = "THiddenTestForm",
    .Caption = "hidden",
    .Border = TBorderStyle::Sizeable,
    .SizeIsClient = false,
    .Width = 400,
    .Height = 136,
    .Left = 20,
    .Top = 20,
    .Position = TPosition::Designed,
    .StayOnTop = TStayOnTop::WhileActive,
    .Visible = false,
    .Font = TFontDescription{.Height = 11},
    .IconId = 0,
};

class THiddenTestForm : public TForm {
public:
    explicit THiddenTestForm(TApplication& application)
        : TForm(application, HiddenFormDescription), Label1(*this, ScaledLabel)
    {
        Loaded();
    }

    TLabel Label1;
};

TEST(LabelTest, ALabelOfAFormMadeHiddenIsAsLargeAsItsTextOnceTheFormShows)
{
    TApplication application;
    TScaledTestForm* main = nullptr;
    application.CreateForm(main);
    THiddenTestForm* form = nullptr;
    application.CreateForm(form);
    ASSERT_FALSE(form->Visible());
    form->Show();
    PumpMessages(50);
    const RECT label = RectInParentClient(form->Label1.Handle());
    const SIZE text = TextExtentOf(form->Label1.Handle());
    EXPECT_GT(text.cx, 0);
    EXPECT_EQ(label.right - label.left, text.cx);
    EXPECT_EQ(label.bottom - label.top, text.cy);
}

}  // namespace
