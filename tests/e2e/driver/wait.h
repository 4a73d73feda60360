// Polling: the driver watches another process, so it can only look again until a condition
// holds or the time is up. Every such limit only catches a hang: on an emulated machine, where a
// program starts many times slower, it is that many times longer (see emulation.h).
#pragma once

#include <windows.h>

#include "emulation.h"

namespace zemko_e2e {

constexpr DWORD kPollMs = 15;

// Returns true as soon as condition() holds, false if it still does not after timeoutMs (longer on
// an emulated machine).
template <typename Condition>
bool WaitUntil(DWORD timeoutMs, Condition condition)
{
    const ULONGLONG giveUpAt = GetTickCount64() + zemko_test::HangTimeout(timeoutMs);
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
