// A FILETIME as the one number it stands for: the system's 100-ns units.
#pragma once

#include <windows.h>

#include <cstdint>

inline std::uint64_t FileTimeUnits(const FILETIME& time)
{
    return static_cast<std::uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}
