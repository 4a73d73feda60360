// The layer's tests wait with the thread's messages running, as the application's loop would run
// them: timers tick, posted messages arrive, windows answer.
#pragma once

#include <windows.h>

#include "emulation.h"

namespace zemko_test {

// Waits up to 10 ms for a message to come, then dispatches every one that is there.
inline void DispatchComingMessages()
{
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Runs this thread's messages for `milliseconds`.
inline void PumpMessages(ULONGLONG milliseconds)
{
    const ULONGLONG deadline = GetTickCount64() + milliseconds;
    while (GetTickCount64() < deadline) {
        DispatchComingMessages();
    }
}

// Runs this thread's messages until `done` says so; false if it still does not after
// `hangLimitMs`, a limit that only catches a hang (longer on an emulated machine).
template <typename Done>
bool PumpMessagesUntil(ULONGLONG hangLimitMs, Done done)
{
    const ULONGLONG giveUpAt = GetTickCount64() + HangTimeout(hangLimitMs);
    while (!done()) {
        if (GetTickCount64() >= giveUpAt) {
            return false;
        }
        DispatchComingMessages();
    }
    return true;
}

}  // namespace zemko_test
