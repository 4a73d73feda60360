// A control or form: a window with a font, key events and a place in its form's tab order.
#pragma once

#include "vcl/Description.h"
#include "vcl/Events.h"
#include "vcl/Handle.h"
#include "vcl/Window.h"

class TWinControl : public TWindow, public TObject {
public:
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;

    bool TabStop() const;
    void SetFocus();

    // The text colour of WM_CTLCOLORSTATIC, for controls that draw their text that way.
    COLORREF TextColor() const { return textColor_; }

    // A notification from the control to its form (WM_COMMAND); most controls have none.
    virtual void Notify(WORD /*code*/) {}

protected:
    explicit TWinControl(TExceptionSink& exceptions);

    void UseFont(const TFontDescription& font, int pixelsPerInch);

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool KeyDown(WPARAM virtualKey);
    bool KeyPress(WPARAM character);
    void FocusNextControl(bool backwards);

    UniqueGdiObject font_;
    COLORREF textColor_ = GetSysColor(COLOR_WINDOWTEXT);
};
