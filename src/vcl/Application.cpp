#include "vcl/Application.h"

#include "core/AppTitle.h"
#include "core/ErrorBoxText.h"
#include "vcl/ExecutablePath.h"
#include "vcl/Form.h"
#include "vcl/Icon.h"
#include "vcl/Timer.h"
#include "vcl/WideText.h"

#include <algorithm>

namespace {

// The show mode the starter of the program asked for; 10 when it asked for none.
WORD StartupShowMode()
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    return (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? startup.wShowWindow : SW_SHOWDEFAULT;
}

template <typename Item>
void Remove(std::vector<Item*>& items, const Item& item)
{
    items.erase(std::remove(items.begin(), items.end(), &item), items.end());
}

}  // namespace

// While a message box is open: the forms that were enabled are disabled and the ones that stay
// on top are lowered below the box; all as it was once it closes. Boxes may nest.
class ModalScope {
public:
    explicit ModalScope(TApplication& application) : application_(application)
    {
        for (TForm* form : application_.forms_) {
            if (IsWindowEnabled(form->Handle())) {
                EnableWindow(form->Handle(), FALSE);
                disabled_.push_back(form->Handle());
            }
        }
        if (application_.modalDepth_++ == 0) {
            application_.LowerTopMostForms();
            // Wine keeps the active window on top until it is no longer active: the box's own
            // message loop lowers the forms once more, with the box up.
            PostMessageW(application_.Handle(), WM_LOWERTOPMOSTFORMS, 0, 0);
        }
    }
    ~ModalScope()
    {
        if (--application_.modalDepth_ == 0) {
            application_.RaiseTopMostForms();
        }
        for (const HWND form : disabled_) {
            EnableWindow(form, TRUE);
        }
    }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    TApplication& application_;
    std::vector<HWND> disabled_;
};

TApplication::TApplication()
    : title_(ApplicationTitleFromPath(Narrow(ExecutablePathUtf16()))),
      icon_(LoadIconResource(IconResourceId)),
      window_(*this)
{
}

TApplication::~TApplication()
{
    DestroyForms();
}

// The forms go first, while the window that owns them is still there, newest first. Each form's
// window goes before its object: destroying a window sends messages to its controls, which must
// all still exist then.
void TApplication::DestroyForms()
{
    for (auto form = ownedForms_.rbegin(); form != ownedForms_.rend(); ++form) {
        RemoveForm(**form);
        (*form)->DestroyHandle();
    }
    ownedForms_.clear();
}

HWND TApplication::Handle() const
{
    return window_.Handle();
}

void TApplication::Run()
{
    window_.ShowTaskbarButton();
    ApplyStartupShowMode();
    MSG message;
    while (!terminated_ && GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void TApplication::Terminate()
{
    terminated_ = true;
    PostQuitMessage(0);
}

void TApplication::ApplyStartupShowMode()
{
    switch (StartupShowMode()) {
    case SW_SHOWMAXIMIZED:
        if (mainForm_ != nullptr) {
            ShowWindow(mainForm_->Handle(), SW_SHOWMAXIMIZED);
        }
        break;
    case SW_SHOWMINNOACTIVE:
        Minimize();
        break;
    }
}

void TApplication::Minimize()
{
    for (TForm* form : forms_) {
        if (form->Visible()) {
            hiddenByMinimize_.push_back(form);
            form->Hide();
        }
    }
    ShowWindow(Handle(), SW_MINIMIZE);
}

void TApplication::Restore()
{
    ShowWindow(Handle(), SW_RESTORE);
    for (TForm* form : std::exchange(hiddenByMinimize_, {})) {
        form->Show();
    }
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, UINT flags)
{
    const HWND active = GetActiveWindow();
    int answer;
    {
        ModalScope modal(*this);
        answer = ::MessageBoxW(Handle(), Widen(text).c_str(), Widen(caption).c_str(), flags);
    }
    if (active != nullptr && IsWindowVisible(active)) {
        SetActiveWindow(active);
    }
    return answer;
}

void TApplication::ShowException(const std::exception& error)
{
    MessageBox(ErrorBoxText(error.what()), title_, MB_OK | MB_ICONERROR);
}

void TApplication::AddForm(TForm& form)
{
    forms_.push_back(&form);
    if (mainForm_ == nullptr) {
        mainForm_ = &form;
    }
}

void TApplication::RemoveForm(TForm& form)
{
    Remove(forms_, form);
    Remove(hiddenByMinimize_, form);
    if (mainForm_ == &form) {
        mainForm_ = nullptr;
    }
}

UINT_PTR TApplication::AddTimer(TTimer& timer)
{
    timers_.push_back(&timer);
    return ++lastTimerId_;
}

void TApplication::RemoveTimer(const TTimer& timer)
{
    Remove(timers_, timer);
}

// A tick posted for a timer that is gone finds none.
void TApplication::TimerTick(UINT_PTR id)
{
    const auto timer = std::find_if(timers_.begin(), timers_.end(),
                                    [id](const TTimer* each) { return each->Id() == id; });
    if (timer != timers_.end()) {
        (*timer)->Tick();
    }
}

// Forms that stay on top only while the program is active step down when another one is.
void TApplication::Activated(bool active)
{
    active_ = active;
    if (modalDepth_ > 0) {
        return;
    }
    for (TForm* form : forms_) {
        if (form->StayOnTop() == TStayOnTop::WhileActive) {
            form->SetStayOnTop(active);
        }
    }
}

void TApplication::FocusActiveForm()
{
    const auto shown = std::find_if(forms_.begin(), forms_.end(), [](const TForm* form) {
        return form->Visible() && IsWindowEnabled(form->Handle());
    });
    if (shown != forms_.end()) {
        SetFocus((*shown)->Handle());
    }
}

void TApplication::LowerTopMostFormsAgain()
{
    if (modalDepth_ > 0) {
        LowerTopMostForms();
    }
}

void TApplication::LowerTopMostForms()
{
    for (TForm* form : forms_) {
        if (form->StayOnTop() != TStayOnTop::Never) {
            form->SetStayOnTop(false);
        }
    }
}

void TApplication::RaiseTopMostForms()
{
    for (TForm* form : forms_) {
        const TStayOnTop onTop = form->StayOnTop();
        if (onTop == TStayOnTop::Always || (onTop == TStayOnTop::WhileActive && active_)) {
            form->SetStayOnTop(true);
        }
    }
}
