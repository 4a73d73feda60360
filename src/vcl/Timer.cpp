#include "vcl/Timer.h"

#include "core/Exceptions.h"

#include <algorithm>

namespace {

constexpr UINT_PTR TimerId = 1;

// Larger periods are not kept by every system: older ones turn them into 1 ms.
constexpr std::uint32_t LongestPeriod = 0x7FFFFFFF;

}  // namespace

void TTickRequest::Post() const
{
    PostMessageW(window_, WM_TIMER, id_, 0);
}

TTimer::TTimer(TExceptionSink& exceptions) : TWindow(exceptions)
{
    // A message-only window receives the ticks; it needs no class of its own.
    CreateSubclassedControl(0, "STATIC", "", 0, RECT{}, HWND_MESSAGE);
}

TTimer::~TTimer()
{
    KillTimer(Handle(), TimerId);
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled != enabled_) {
        enabled_ = enabled;
        UpdateTimer();
    }
}

void TTimer::SetInterval(std::uint32_t milliseconds)
{
    if (milliseconds != interval_) {
        interval_ = milliseconds;
        UpdateTimer();
    }
}

void TTimer::UpdateTimer()
{
    KillTimer(Handle(), TimerId);
    if (enabled_ && interval_ != 0 &&
        SetTimer(Handle(), TimerId, std::min(interval_, LongestPeriod), nullptr) == 0) {
        throw EOutOfResources("Pas assez de timers disponibles");
    }
}

TTickRequest TTimer::TickRequest() const
{
    return {Handle(), TimerId};
}

// A tick asked for, or one the system queued, may come after the timer was switched off.
LRESULT TTimer::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == TimerId) {
        if (enabled_ && OnTimer) {
            OnTimer(this);
        }
        return 0;
    }
    return TWindow::WndProc(message, wParam, lParam);
}
