#include "vcl/Button.h"

#include "vcl/Form.h"

TButton::TButton(TForm& parent, const TControlDescription& description)
    : TControl(parent, description)
{
    CreateControl(parent, "BUTTON", WS_TABSTOP | BS_PUSHBUTTON);
}

void TButton::Notify(WORD code)
{
    if (code == BN_CLICKED && OnClick) {
        OnClick(this);
    }
}

LRESULT TButton::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Enter presses the focused button, as Space does.
    if (message == WM_KEYDOWN && wParam == VK_RETURN) {
        SendMessageW(Handle(), BM_CLICK, 0, 0);
        return 0;
    }
    return TControl::WndProc(message, wParam, lParam);
}
