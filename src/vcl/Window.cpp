#include "vcl/Window.h"

#include "core/Exceptions.h"
#include "vcl/WideText.h"

#include <string>

TWindow::TWindow(TExceptionSink& exceptions) : exceptions_(exceptions) {}

TWindow::~TWindow()
{
    DestroyHandle();
}

void TWindow::SetBounds(const RECT& bounds)
{
    SetWindowPos(Handle(), nullptr, bounds.left, bounds.top, bounds.right - bounds.left,
                 bounds.bottom - bounds.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWindow::DestroyHandle()
{
    // The window's last messages go straight to the default procedure: the object may be
    // half destroyed by now.
    if (const HWND window = handle_.Get()) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        if (controlProcedure_ != nullptr) {
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(controlProcedure_));
        }
    }
    handle_.Reset();
}

TWindow* TWindow::FromHandle(HWND window)
{
    // Every window of the program is a Unicode one; another program's ANSI window reads back a
    // thunk here, never WindowProcedure.
    if (window == nullptr ||
        GetWindowLongPtrW(window, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(WindowProcedure)) {
        return nullptr;
    }
    return reinterpret_cast<TWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

namespace {

HWND CreateWindowOrThrow(DWORD exStyle, const char* className, const char* caption, DWORD style,
                         RECT bounds, HWND parentOrOwner, void* creationParameter)
{
    const HWND window = CreateWindowExW(exStyle, Widen(className).c_str(), Widen(caption).c_str(),
                                        style, bounds.left, bounds.top, bounds.right - bounds.left,
                                        bounds.bottom - bounds.top, parentOrOwner, nullptr,
                                        GetModuleHandleW(nullptr), creationParameter);
    if (window == nullptr) {
        throw Exception(std::string("Cannot create a window of class ") + className + " (error " +
                        std::to_string(GetLastError()) + ")");
    }
    return window;
}

}  // namespace

void TWindow::CreateOwnWindow(DWORD exStyle, const char* className, const char* caption,
                              DWORD style, RECT bounds, HWND parentOrOwner)
{
    // WindowProcedure attaches the window to this object at WM_NCCREATE.
    CreateWindowOrThrow(exStyle, className, caption, style, bounds, parentOrOwner, this);
}

// Subclassed through the Unicode calls, so that every message reaches the control's own
// procedure in the form its sender used: through the ANSI calls, a request from another process
// (a screen reader asking for a list line) would be converted there and back, and the system's
// conversion breaks on long texts.
void TWindow::CreateSubclassedControl(DWORD exStyle, const char* className, const char* caption,
                                      DWORD style, RECT bounds, HWND parent)
{
    Attach(CreateWindowOrThrow(exStyle, className, caption, style, bounds, parent, nullptr));
    controlProcedure_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WindowProcedure)));
}

void TWindow::Attach(HWND window)
{
    handle_.Reset(window);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

LRESULT TWindow::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefaultHandler(message, wParam, lParam);
}

LRESULT TWindow::DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (controlProcedure_ != nullptr) {
        return CallWindowProcW(controlProcedure_, handle_.Get(), message, wParam, lParam);
    }
    return DefWindowProcW(handle_.Get(), message, wParam, lParam);
}

LRESULT TWindow::Dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    try {
        return WndProc(message, wParam, lParam);
    } catch (const std::exception& error) {
        exceptions_.ShowException(error);
        return 0;
    }
}

// The outermost frame of every window procedure of the program: nothing may unwind into the
// system's frames, which on some systems swallow it and on others end the process. Dispatch
// reports a handler's exception in the error box; what is left here is the error box itself
// failing, and the message then counts as handled.
LRESULT CALLBACK TWindow::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    try {
        return Route(window, message, wParam, lParam);
    } catch (...) {
        return 0;
    }
}

LRESULT TWindow::Route(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        static_cast<TWindow*>(creation->lpCreateParams)->Attach(window);
    }
    TWindow* const self = reinterpret_cast<TWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        // The window's last message: it is gone, so the object no longer owns it.
        const LRESULT result = self->DefaultHandler(message, wParam, lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->handle_.Release();
        return result;
    }
    return self->Dispatch(message, wParam, lParam);
}
