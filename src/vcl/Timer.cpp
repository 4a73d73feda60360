#include "vcl/Timer.h"

#include "core/Exceptions.h"
#include "vcl/Application.h"

#include <algorithm>

namespace {

// Larger periods are not kept by every system: older ones turn them into 1 ms.
constexpr std::uint32_t LongestPeriod = 0x7FFFFFFF;

}  // namespace

void TTickRequest::Post() const
{
    PostMessageW(window_, WM_TIMER, id_, 0);
}

TTimer::TTimer(TApplication& application)
    : application_(application), id_(application.AddTimer(*this))
{
}

TTimer::~TTimer()
{
    KillTimer(application_.Handle(), id_);
    application_.RemoveTimer(*this);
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
        if (enabled_) {
            UpdateTimer();
        }
    }
}

// Setting the timer again replaces it and starts a new period.
void TTimer::UpdateTimer()
{
    const HWND window = application_.Handle();
    if (!enabled_ || interval_ == 0) {
        KillTimer(window, id_);
        return;
    }
    if (SetTimer(window, id_, std::min(interval_, LongestPeriod), nullptr) == 0) {
        // Whatever the system kept of the old period: a timer it could not set never ticks.
        KillTimer(window, id_);
        throw EOutOfResources("Pas assez de timers disponibles");
    }
}

TTickRequest TTimer::TickRequest() const
{
    return {application_.Handle(), id_};
}

// A tick asked for, or one the system queued, may come after the timer was switched off.
void TTimer::Tick()
{
    if (enabled_ && OnTimer) {
        OnTimer(this);
    }
}
