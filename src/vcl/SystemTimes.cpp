#include "vcl/SystemTimes.h"

#include <windows.h>

namespace {

std::uint64_t Units(const FILETIME& time)
{
    return static_cast<std::uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

}  // namespace

std::uint64_t TickCountMs()
{
    return GetTickCount64();
}

// The kernel time that GetSystemTimes gives includes the idle time.
TProcessorTimes SystemProcessorTimes()
{
    FILETIME idle{};
    FILETIME kernel{};
    FILETIME user{};
    if (!GetSystemTimes(&idle, &kernel, &user)) {
        return {};
    }
    return {Units(idle), Units(kernel) + Units(user)};
}
