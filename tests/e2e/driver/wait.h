// Polling: the driver watches another process, so it can only look again until a condition
// holds or the time is up.
#pragma once

#include <windows.h>

namespace zemko_e2e {

constexpr DWORD kPollMs = 15;

// Returns true as soon as condition() holds, false if it still does not after timeoutMs.
template <typename Condition>
bool WaitUntil(DWORD timeoutMs, Condition condition)
{
    const ULONGLONG giveUpAt = GetTickCount64() + timeoutMs;
    for (;;) {
        if (condition()) {
            return true;
        }
        if (GetTickCount64() >= giveUpAt) {
            return false;
        }
        Sleep(kPollMs);
    }
}

}  // namespace zemko_e2e
