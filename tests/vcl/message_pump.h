// The layer's tests wait with the thread's messages running, as the application's loop would run
// them: timers tick, posted messages arrive, windows answer.
#pragma once

#include <windows.h>

namespace zemko_test {

// Runs this thread's messages for `milliseconds`, or until `done` says so.
template <typename Done>
void PumpMessages(ULONGLONG milliseconds, Done done)
{
    const ULONGLONG deadline = GetTickCount64() + milliseconds;
    MSG message;
    while (GetTickCount64() < deadline && !done()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

inline void PumpMessages(ULONGLONG milliseconds)
{
    PumpMessages(milliseconds, [] { return false; });
}

}  // namespace zemko_test
