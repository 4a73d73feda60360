// The application's own window: invisible, it carries the taskbar button and owns the forms.
#pragma once

#include "vcl/Window.h"
#include "vcl/WindowClass.h"

class TApplicationWindow : public TWindow {
public:
    explicit TApplicationWindow(TApplication& application);
    ~TApplicationWindow() override;

protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void KeepOnlyTaskbarCommands();
    LRESULT SystemCommand(UINT message, WPARAM wParam, LPARAM lParam);
    void CloseMainForm();

    TWindowClass windowClass_;
};
