#include "vcl/ApplicationWindow.h"

#include "vcl/Application.h"
#include "vcl/Form.h"

namespace {

// Zero-sized at the screen's centre, so that the boxes it owns come up centred.
RECT CentreOfScreen()
{
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
    return RECT{x, y, x, y};
}

}  // namespace

TApplicationWindow::TApplicationWindow(TApplication& application)
    : TWindow(application),
      application_(application),
      windowClass_("TApplication", WindowProcedure, application.Icon())
{
    CreateOwnWindow(0, windowClass_.Name().c_str(), application.Title().c_str(),
                    WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                    CentreOfScreen(), nullptr);
    KeepOnlyTaskbarCommands();
}

TApplicationWindow::~TApplicationWindow()
{
    // Before its window class goes.
    DestroyHandle();
}

// Made visible before the forms, the window would be activated at once, and once more when the
// main form shows: under Wine that costs the start-up some 15 ms.
void TApplicationWindow::ShowTaskbarButton()
{
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// The taskbar button's menu: Restore, Minimize and Close.
void TApplicationWindow::KeepOnlyTaskbarCommands()
{
    const HMENU menu = GetSystemMenu(Handle(), FALSE);
    for (const UINT command : {SC_MAXIMIZE, SC_SIZE, SC_MOVE}) {
        DeleteMenu(menu, command, MF_BYCOMMAND);
    }
}

void TApplicationWindow::CloseMainForm()
{
    if (TForm* mainForm = Application().MainForm()) {
        mainForm->Close();
    }
}

LRESULT TApplicationWindow::SystemCommand(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (wParam & 0xFFF0) {
    case SC_MINIMIZE:
        Application().Minimize();
        return 0;
    case SC_RESTORE:
        Application().Restore();
        return 0;
    case SC_CLOSE:
        CloseMainForm();
        return 0;
    }
    return DefaultHandler(message, wParam, lParam);
}

LRESULT TApplicationWindow::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SYSCOMMAND:
        return SystemCommand(message, wParam, lParam);
    case WM_CLOSE:
        CloseMainForm();
        return 0;
    case WM_ACTIVATEAPP:
        Application().Activated(wParam != FALSE);
        return 0;
    case WM_SETFOCUS:
        Application().FocusActiveForm();
        return 0;
    case WM_TIMER:
        Application().TimerTick(wParam);
        return 0;
    case WM_LOWERTOPMOSTFORMS:
        Application().LowerTopMostFormsAgain();
        return 0;
    }
    return DefaultHandler(message, wParam, lParam);
}
