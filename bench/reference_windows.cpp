// reference_windows: the reference launcher (reference_run.h) with Zemko's windows made directly
// on Win32, as Zemko's descriptions lay them out at 96 dpi: the application window of no size
// that owns the others and the taskbar button, with the program's icon, shown once they exist;
// the always-on-top main window with its banner, heading and list, which records each start, in
// a dialog frame that shows no icon; and the hidden usage window with its labels and button,
// which shows the program's; each text in its font, the controls those of the common controls
// version 6 as Zemko's manifest asks. It starts each entry as Zemko does: looked up first, then
// from its own folder. Against it, Zemko's start-up shows what its component layer costs beside
// the windows and the launch themselves.
#include "reference_run.h"
#include "vcl/Handle.h"
#include "version.h"

#include <windows.h>

#include <initializer_list>

namespace {

struct Font {
    const char* face;
    int height;
    bool bold;
    BYTE charSet;
};

UniqueGdiObject MakeFont(const Font& font)
{
    return UniqueGdiObject(CreateFontA(-font.height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE,
                                       FALSE, FALSE, font.charSet, OUT_DEFAULT_PRECIS,
                                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                       DEFAULT_PITCH | FF_DONTCARE, font.face));
}

// A control's place and size in its window's client area.
struct Place {
    int left;
    int top;
    int width;
    int height;
};

HWND MakeControl(HWND parent, const char* className, const char* text, DWORD style, DWORD exStyle,
                 Place place, HGDIOBJ font)
{
    const HWND control = CreateWindowExA(exStyle, className, text, WS_CHILD | WS_VISIBLE | style,
                                         place.left, place.top, place.width, place.height, parent,
                                         nullptr, GetModuleHandleA(nullptr), nullptr);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

bool RegisterFormClass(HINSTANCE instance, const char* name, WNDPROC procedure, HICON icon)
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name;
    return RegisterClassA(&windowClass) != 0;
}

UniqueIcon LoadIconResource(HINSTANCE instance, int id)
{
    return UniqueIcon(static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(id), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE)));
}

void RemoveFromSystemMenu(HWND window, std::initializer_list<UINT> commands)
{
    const HMENU menu = GetSystemMenu(window, FALSE);
    for (const UINT command : commands) {
        DeleteMenu(menu, command, MF_BYCOMMAND);
    }
}

// Of no size at the screen's centre, its system menu down to the taskbar button's commands.
HWND MakeApplicationWindow(HINSTANCE instance)
{
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
    const HWND window = CreateWindowExA(0, "ReferenceApplication", "Zemko",
                                        WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                                        x, y, 0, 0, nullptr, nullptr, instance, nullptr);
    RemoveFromSystemMenu(window, {SC_MAXIMIZE, SC_SIZE, SC_MOVE});
    return window;
}

// The main window: a dialog frame around a client area of 443 x 251, centred on the screen.
HWND MakeMainWindow(HINSTANCE instance, HWND owner, Run& run)
{
    constexpr DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    constexpr DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_TOPMOST;
    RECT frame{0, 0, 443, 251};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    return CreateWindowExA(exStyle, "ReferenceForm1", "ZEMKO", style,
                           (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                           (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, owner,
                           nullptr, instance, &run);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    Run run = ReadRun();
    run.fromItsFolder = true;
    const UniqueIcon applicationIcon = LoadIconResource(instance, IDI_ZEMKO);
    if (!RegisterFormClass(instance, "ReferenceApplication", DefWindowProcA, applicationIcon.Get()) ||
        !RegisterFormClass(instance, "ReferenceForm1", LauncherWindowProcedure, nullptr) ||
        !RegisterFormClass(instance, "ReferenceForm2", DefWindowProcA, applicationIcon.Get())) {
        return 1;
    }
    const UniqueGdiObject formFont = MakeFont({"Microsoft Sans Serif", 11, false, DEFAULT_CHARSET});
    const UniqueGdiObject bannerFont = MakeFont({"Microsoft Sans Serif", 19, true, DEFAULT_CHARSET});
    const UniqueGdiObject usageFont = MakeFont({"Microsoft Sans Serif", 13, true, DEFAULT_CHARSET});
    const UniqueGdiObject runFont = MakeFont({"Arial", 12, false, ANSI_CHARSET});

    const UniqueWindow application(MakeApplicationWindow(instance));
    const UniqueWindow main(MakeMainWindow(instance, application.Get(), run));
    if (!application || !main) {
        return 1;
    }
    // A dialog frame can only be moved and closed.
    RemoveFromSystemMenu(main.Get(), {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE});
    MakeControl(main.Get(), "STATIC", "Zemko program launcher", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0,
                {24, 8, 281, 24}, bannerFont.Get());
    run.list = MakeControl(main.Get(), "LISTBOX", "",
                           WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
                           WS_EX_CLIENTEDGE, {16, 48, 409, 169}, formFont.Get());
    SendMessageA(run.list, LB_SETITEMHEIGHT, 0, MAKELPARAM(13, 0));
    MakeControl(main.Get(), "STATIC", "Programs Running", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0,
                {16, 32, 87, 13}, formFont.Get());
    ShowWindow(main.Get(), SW_SHOW);
    SetForegroundWindow(main.Get());
    SetFocus(run.list);

    const UniqueWindow usage(CreateWindowExA(WS_EX_TOPMOST, "ReferenceForm2", "Informations",
                                             WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                             357, 230, 400, 136, application.Get(), nullptr, instance, nullptr));
    if (!usage) {
        return 1;
    }
    MakeControl(usage.Get(), "STATIC", "Usage : ZEMKO Prog1 Prog2 Prog3 /1000",
                SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, {56, 16, 289, 16}, usageFont.Get());
    MakeControl(usage.Get(), "STATIC", "Run Prog1 Delay 1000ms Run Prog2 delay 1000ms Run Prog3",
                SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, {16, 40, 347, 15}, runFont.Get());
    MakeControl(usage.Get(), "BUTTON", "OK", WS_TABSTOP | BS_PUSHBUTTON, 0, {152, 72, 75, 25},
                formFont.Get());
    // Shown once the others exist, without taking the activation from the main window.
    SetWindowPos(application.Get(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return RunMessageLoop();
}
