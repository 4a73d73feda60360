// A top-level window of the program, built from its window description.
#pragma once

#include "vcl/Description.h"
#include "vcl/Events.h"
#include "vcl/WindowClass.h"
#include "vcl/WinControl.h"

#include <vector>

class TApplication;
class TControl;

class TForm : public TWinControl {
public:
    ~TForm() override;

    TNotifyEvent OnCreate;
    TNotifyEvent OnPaint;
    TNotifyEvent OnClose;  // none: closing hides the form, or ends the program for the main form

    const TFormDescription& Description() const { return description_; }
    int PixelsPerInch() const { return pixelsPerInch_; }
    RECT ScaledBounds(const TControlDescription& control) const;

    void Show();
    void Hide();
    bool Visible() const;
    void Close();
    void SetStayOnTop(bool onTop);
    TStayOnTop StayOnTop() const { return description_.StayOnTop; }

    // Destroys the window while the derived form and its controls still exist: the application
    // does it for every form before it deletes any.
    using TWindow::DestroyHandle;

    // Called by each control as it is created: creation order is the tab order.
    void AddControl(TControl& control);

protected:
    TForm(TApplication& application, const TFormDescription& description);

    TApplication& Application() const { return application_; }

    // Runs OnCreate and shows the form if its description says so; the derived form calls it
    // once its components exist.
    void Loaded();

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static UniqueIcon LoadOwnIcon(const TFormDescription& description);
    HICON FrameIcon() const;
    static DWORD StyleFor(TBorderStyle border);
    static DWORD ExStyleFor(const TFormDescription& description);
    RECT DesignedBounds(int dpi) const;
    void FitToWindowDpi();
    void DpiChanged(int dpi, const RECT& suggested);
    void RemoveUnusedSystemMenuItems();
    void Paint();
    void FocusFirstControl();
    LRESULT CommandFromControl(WPARAM wParam, LPARAM lParam);
    LRESULT ColorStatic(HDC dc, HWND control);
    LRESULT SystemCommand(UINT message, WPARAM wParam, LPARAM lParam);

    TApplication& application_;
    const TFormDescription& description_;
    int pixelsPerInch_;
    UniqueIcon ownIcon_;
    TWindowClass windowClass_;
    std::vector<TControl*> controls_;
    TWinControl* activeControl_ = nullptr;
};
