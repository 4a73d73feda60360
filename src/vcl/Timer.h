// Fires OnTimer every Interval milliseconds while Enabled.
#pragma once

#include "vcl/Events.h"

#include <windows.h>

#include <cstdint>

class TApplication;

// Asks a timer for a tick out of turn, from any thread; copied freely, it outlives nothing: once
// its timer is gone, the tick it posts is dropped.
class TTickRequest {
public:
    TTickRequest(HWND window, UINT_PTR id) : window_(window), id_(id) {}
    void Post() const;

private:
    HWND window_;
    UINT_PTR id_;
};

// Interval 0 means no ticks at all. Setting Enabled to the value it has changes nothing, so a
// running period goes on undisturbed; setting Interval while enabled starts a new period.
// The ticks come through the application window, under an id of the timer's own: a window for
// each timer would cost the start-up a window more.
class TTimer : public TObject {
public:
    explicit TTimer(TApplication& application);
    ~TTimer() override;
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    TNotifyEvent OnTimer;

    bool Enabled() const { return enabled_; }
    // Throws EOutOfResources "Pas assez de timers disponibles" when the system has no timer
    // left; the timer then counts as enabled but never ticks.
    void SetEnabled(bool enabled);
    std::uint32_t Interval() const { return interval_; }
    void SetInterval(std::uint32_t milliseconds);
    // A tick asked for so comes as soon as the timer's thread takes its messages, as any other
    // tick would, and only while the timer is enabled; the period goes on undisturbed.
    TTickRequest TickRequest() const;

    // For the application: the id its window's ticks carry, and one tick.
    UINT_PTR Id() const { return id_; }
    void Tick();

private:
    void UpdateTimer();

    TApplication& application_;
    const UINT_PTR id_;
    bool enabled_ = false;
    std::uint32_t interval_ = 1000;
};
