#include "vcl/SystemTimes.h"

#include "vcl/FileTime.h"

#include <windows.h>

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
    return {FileTimeUnits(idle), FileTimeUnits(kernel) + FileTimeUnits(user)};
}
