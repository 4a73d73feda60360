// A Win32 window whose messages reach a C++ object.
#pragma once

#include "vcl/ExceptionSink.h"
#include "vcl/Handle.h"

#include <windows.h>

// Every window of the program, of its own class or a subclassed system control, is a TWindow:
// one window procedure finds the object and calls WndProc. That procedure is also the one place
// where an exception out of an event handler is caught: it goes to the exception sink (the
// application's error box) and the message loop goes on.
class TWindow {
public:
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;
    virtual ~TWindow();

    HWND Handle() const { return handle_.Get(); }
    TExceptionSink& Exceptions() const { return exceptions_; }

    // The object behind a window of the program, or null for any other window.
    static TWindow* FromHandle(HWND window);

protected:
    explicit TWindow(TExceptionSink& exceptions);

    // Creates a window of a class registered with WindowProcedure as its procedure. The class
    // name and caption are UTF-8, as every text of the program.
    void CreateOwnWindow(DWORD exStyle, const char* className, const char* caption, DWORD style,
                         RECT bounds, HWND parentOrOwner);
    // Creates a system control (STATIC, LISTBOX, BUTTON) and routes its messages here first.
    void CreateSubclassedControl(DWORD exStyle, const char* className, const char* caption,
                                 DWORD style, RECT bounds, HWND parent);

    // Moves and sizes the window: `bounds` is its place in its parent's client area, or on the
    // screen for a top-level window. Neither the window order nor the focus changes.
    void SetBounds(const RECT& bounds);

    // Destroys the window now rather than when the object goes, for owners that must outlive it.
    void DestroyHandle();

    virtual LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam);

    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT Route(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Attach(HWND window);
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    TExceptionSink& exceptions_;
    UniqueWindow handle_;
    WNDPROC controlProcedure_ = nullptr;  // a subclassed control's own procedure
};
