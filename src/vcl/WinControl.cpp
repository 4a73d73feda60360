#include "vcl/WinControl.h"

#include "vcl/Font.h"

#include <utility>

TWinControl::TWinControl(TExceptionSink& exceptions) : TWindow(exceptions) {}

bool TWinControl::TabStop() const
{
    const LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE);
    return (style & WS_TABSTOP) != 0 && (style & WS_VISIBLE) != 0 && (style & WS_DISABLED) == 0;
}

void TWinControl::SetFocus()
{
    ::SetFocus(Handle());
}

void TWinControl::UseFont(const TFontDescription& font, int pixelsPerInch)
{
    // The old font goes once the control has let go of it; a control already on screen draws
    // itself again in the new one.
    UniqueGdiObject replaced = std::exchange(font_, CreateFontFrom(font, pixelsPerInch));
    textColor_ = TextColorOf(font);
    SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), TRUE);
}

static TShiftState CurrentShiftState()
{
    const auto down = [](int key) { return (GetKeyState(key) & 0x8000) != 0; };
    return TShiftState{down(VK_SHIFT), down(VK_MENU), down(VK_CONTROL)};
}

// Fires OnKeyDown; true when the key is taken here and the control's own handling is skipped.
bool TWinControl::KeyDown(WPARAM virtualKey)
{
    if (virtualKey == VK_TAB) {
        FocusNextControl(CurrentShiftState().Shift);
        return true;
    }
    if (OnKeyDown) {
        WORD key = static_cast<WORD>(virtualKey);
        OnKeyDown(this, key, CurrentShiftState());
    }
    return false;
}

bool TWinControl::KeyPress(WPARAM character)
{
    if (character == '\t') {
        return true;  // its key-down has already moved the focus
    }
    if (OnKeyPress) {
        auto key = static_cast<wchar_t>(character);
        OnKeyPress(this, key);
    }
    return false;
}

void TWinControl::FocusNextControl(bool backwards)
{
    const HWND form = GetAncestor(Handle(), GA_ROOT);
    if (const HWND next = GetNextDlgTabItem(form, Handle(), backwards ? TRUE : FALSE)) {
        ::SetFocus(next);
    }
}

LRESULT TWinControl::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (KeyDown(wParam)) {
            return 0;
        }
        break;
    case WM_CHAR:
        if (KeyPress(wParam)) {
            return 0;
        }
        break;
    }
    return DefaultHandler(message, wParam, lParam);
}
