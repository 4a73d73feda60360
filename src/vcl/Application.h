// The application object: its title and taskbar window, its forms, the message loop, and the
// program's message boxes.
#pragma once

#include "vcl/ApplicationWindow.h"
#include "vcl/ExceptionSink.h"
#include "vcl/Handle.h"

#include <windows.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

class TForm;
class TTimer;

class TApplication : public TExceptionSink {
public:
    // The executable's first icon resource is the application icon.
    static constexpr int IconResourceId = 1;

    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Creates a form owned by the application until the program ends; the first one created
    // is the main form.
    template <typename Form>
    void CreateForm(Form*& reference)
    {
        auto form = std::make_unique<Form>(*this);
        reference = form.get();
        ownedForms_.push_back(std::move(form));
    }

    // Shows the taskbar button, applies the show mode the program was started with, then runs
    // the message loop until termination is requested.
    void Run();
    // Ends the message loop once the message being handled is done.
    void Terminate();

    const std::string& Title() const { return title_; }
    HWND Handle() const;
    HICON Icon() const { return icon_.Get(); }
    TForm* MainForm() const { return mainForm_; }

    // Hides the forms behind the taskbar button, and brings them back.
    void Minimize();
    void Restore();

    // A message box owned by the application window; while it is open the forms are disabled
    // and none of them stays on top of it. Returns the button chosen (IDOK, IDCANCEL, ...).
    int MessageBox(const std::string& text, const std::string& caption, UINT flags);
    // The error box: the message, its final "." rule, the title as caption, the error icon.
    void ShowException(const std::exception& error) override;

    // For TForm and the application window only.
    void AddForm(TForm& form);
    void RemoveForm(TForm& form);
    void Activated(bool active);
    void FocusActiveForm();
    void LowerTopMostFormsAgain();

    // For TTimer and the application window only: the timers whose ticks come through the
    // window, each under an id of its own, and a tick for one of them.
    UINT_PTR AddTimer(TTimer& timer);
    void RemoveTimer(const TTimer& timer);
    void TimerTick(UINT_PTR id);

private:
    friend class ModalScope;

    void ApplyStartupShowMode();
    void LowerTopMostForms();
    void RaiseTopMostForms();

    void DestroyForms();

    std::string title_;
    UniqueIcon icon_;
    std::vector<std::unique_ptr<TForm>> ownedForms_;
    std::vector<TForm*> forms_;
    std::vector<TForm*> hiddenByMinimize_;
    std::vector<TTimer*> timers_;
    UINT_PTR lastTimerId_ = 0;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    bool active_ = true;
    int modalDepth_ = 0;
    // Last: the window gets messages as soon as it is created, and they reach every member
    // above, which must exist by then.
    TApplicationWindow window_;
};
