// The application's own window: of no size, it carries the taskbar button, owns the forms and
// receives the timers' ticks.
#pragma once

#include "vcl/Window.h"
#include "vcl/WindowClass.h"

// Posted to the application window when a message box opens: see TApplication::MessageBox.
inline constexpr UINT WM_LOWERTOPMOSTFORMS = WM_APP + 1;

class TApplication;

class TApplicationWindow : public TWindow {
public:
    explicit TApplicationWindow(TApplication& application);
    ~TApplicationWindow() override;

    // The window has no size: visible, it is the program's button on the taskbar.
    void ShowTaskbarButton();

protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void KeepOnlyTaskbarCommands();
    LRESULT SystemCommand(UINT message, WPARAM wParam, LPARAM lParam);
    void CloseMainForm();
    TApplication& Application() const { return application_; }

    TApplication& application_;
    TWindowClass windowClass_;
};
