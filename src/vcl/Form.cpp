#include "vcl/Form.h"

#include "vcl/Application.h"
#include "vcl/Control.h"
#include "vcl/DeviceContext.h"
#include "vcl/Dpi.h"
#include "vcl/Icon.h"

#include <algorithm>

TForm::TForm(TApplication& application, const TFormDescription& description)
    : TWinControl(application),
      application_(application),
      description_(description),
      pixelsPerInch_(SystemDpi()),
      ownIcon_(LoadOwnIcon(description)),
      windowClass_(description.ClassName, WindowProcedure, FrameIcon())
{
    CreateOwnWindow(ExStyleFor(description), description.ClassName, description.Caption,
                    StyleFor(description.Border), DesignedBounds(pixelsPerInch_),
                    application.Handle());
    FitToWindowDpi();
    RemoveUnusedSystemMenuItems();
    UseFont(description.Font, pixelsPerInch_);
    application.AddForm(*this);
}

TForm::~TForm()
{
    Application().RemoveForm(*this);
    // Before the window class and icon that it uses go.
    DestroyHandle();
}

// Loaded only where the frame shows it: a dialog frame shows no icon, and a form without one of
// its own shows the application's.
UniqueIcon TForm::LoadOwnIcon(const TFormDescription& description)
{
    if (description.Border == TBorderStyle::Dialog || description.IconId == 0) {
        return UniqueIcon();
    }
    return LoadIconResource(description.IconId);
}

HICON TForm::FrameIcon() const
{
    if (description_.Border == TBorderStyle::Dialog) {
        return nullptr;
    }
    return ownIcon_ ? ownIcon_.Get() : application_.Icon();
}

DWORD TForm::StyleFor(TBorderStyle border)
{
    switch (border) {
    case TBorderStyle::Dialog:
        return WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    case TBorderStyle::Sizeable:
        break;
    }
    return WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
}

DWORD TForm::ExStyleFor(const TFormDescription& description)
{
    DWORD exStyle = description.Border == TBorderStyle::Dialog
                        ? WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE
                        : WS_EX_WINDOWEDGE;
    if (description.StayOnTop != TStayOnTop::Never) {
        exStyle |= WS_EX_TOPMOST;
    }
    return exStyle;
}

RECT TForm::DesignedBounds(int dpi) const
{
    const auto scale = [dpi](int value) { return ScaleToDpi(value, dpi); };
    RECT frame{0, 0, scale(description_.Width), scale(description_.Height)};
    if (description_.SizeIsClient) {
        frame = FrameAroundClient(frame, StyleFor(description_.Border), ExStyleFor(description_), dpi);
    }
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    int left = scale(description_.Left);
    int top = scale(description_.Top);
    if (description_.Position == TPosition::ScreenCenter) {
        left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    }
    return RECT{left, top, left + width, top + height};
}

// Made at the system's DPI, the window may have come up on a monitor of another scale (one
// changed since the user signed in).
void TForm::FitToWindowDpi()
{
    const int dpi = DpiOfWindow(Handle());
    if (dpi != pixelsPerInch_) {
        pixelsPerInch_ = dpi;
        SetBounds(DesignedBounds(dpi));
    }
}

// Moved to a monitor of another scale: the fonts are made again and everything is laid out
// again from the descriptions, in the frame the system has chosen for the new scale.
void TForm::DpiChanged(int dpi, const RECT& suggested)
{
    pixelsPerInch_ = dpi;
    UseFont(description_.Font, dpi);
    for (TControl* control : controls_) {
        control->LayOut(*this);
    }
    SetBounds(suggested);
}

RECT TForm::ScaledBounds(const TControlDescription& control) const
{
    const auto scale = [this](int value) { return ScaleToDpi(value, pixelsPerInch_); };
    const int left = scale(control.Left);
    const int top = scale(control.Top);
    return RECT{left, top, left + scale(control.Width), top + scale(control.Height)};
}

// A dialog frame can only be moved and closed; its system menu says no more.
void TForm::RemoveUnusedSystemMenuItems()
{
    if (description_.Border != TBorderStyle::Dialog) {
        return;
    }
    const HMENU menu = GetSystemMenu(Handle(), FALSE);
    for (const UINT command : {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE}) {
        DeleteMenu(menu, command, MF_BYCOMMAND);
    }
}

void TForm::AddControl(TControl& control)
{
    controls_.push_back(&control);
}

void TForm::Loaded()
{
    if (OnCreate) {
        OnCreate(this);
    }
    if (description_.Visible) {
        Show();
    }
}

// SetWindowPos rather than ShowWindow: the system replaces a program's first ShowWindow with
// the show mode its starter asked for, which the application applies itself.
void TForm::Show()
{
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    SetForegroundWindow(Handle());
}

void TForm::Hide()
{
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
}

bool TForm::Visible() const
{
    return IsWindowVisible(Handle()) != FALSE;
}

void TForm::Close()
{
    if (OnClose) {
        OnClose(this);
    }
    if (Application().MainForm() == this) {
        Application().Terminate();
    } else {
        Hide();
    }
}

void TForm::SetStayOnTop(bool onTop)
{
    SetWindowPos(Handle(), onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TForm::Paint()
{
    {
        // A form draws nothing itself, its controls do: the paint only validates it.
        const TPaintScope paint(Handle());
    }
    if (OnPaint) {
        OnPaint(this);
    }
    // After the handler, which may start work that should not wait for the controls.
    for (TControl* control : controls_) {
        control->FormPainted();
    }
}

// The form never keeps the focus itself: the focus it gets at each activation, or any other
// time, it passes on to its first focusable control.
void TForm::FocusFirstControl()
{
    if (activeControl_ == nullptr) {
        const auto first = std::find_if(controls_.begin(), controls_.end(),
                                        [](const TWinControl* control) { return control->TabStop(); });
        activeControl_ = first != controls_.end() ? *first : nullptr;
    }
    if (activeControl_ != nullptr) {
        activeControl_->SetFocus();
    }
}

LRESULT TForm::CommandFromControl(WPARAM wParam, LPARAM lParam)
{
    if (auto* control = dynamic_cast<TWinControl*>(FromHandle(reinterpret_cast<HWND>(lParam)))) {
        control->Notify(HIWORD(wParam));
    }
    return 0;
}

LRESULT TForm::ColorStatic(HDC dc, HWND control)
{
    const auto* label = dynamic_cast<TWinControl*>(FromHandle(control));
    SetTextColor(dc, label != nullptr ? label->TextColor() : GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

LRESULT TForm::SystemCommand(UINT message, WPARAM wParam, LPARAM lParam)
{
    if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        Application().Minimize();
        return 0;
    }
    return DefaultHandler(message, wParam, lParam);
}

LRESULT TForm::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_SETFOCUS:
        FocusFirstControl();
        return 0;
    case WM_COMMAND:
        return CommandFromControl(wParam, lParam);
    case WM_CTLCOLORSTATIC:
        return ColorStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_CLOSE:
        Close();
        return 0;
    case WM_SYSCOMMAND:
        return SystemCommand(message, wParam, lParam);
    case WM_DPICHANGED:
        DpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    }
    return TWinControl::WndProc(message, wParam, lParam);
}
