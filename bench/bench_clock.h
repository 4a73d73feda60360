// The bench's one clock: the system's time, read at its finest, in milliseconds with their
// fractions. The moments laid on a run's timeline are all of this clock (the bench's own
// readings, the creation and end the system stamps on a process, the ready records of the
// storm's programs), so each is read and converted here, at the one resolution. The programs
// that load the processors time their stretches on it too.
#pragma once

#include "vcl/FileTime.h"

#include <windows.h>

#include <cstdint>

namespace zemko_bench {

// The system's 100-ns units (a FILETIME's) in milliseconds.
inline double MsOfUnits(std::uint64_t units)
{
    return static_cast<double>(units) / 10000.0;
}

inline double MsOf(const FILETIME& time)
{
    return MsOfUnits(FileTimeUnits(time));
}

// Now, in the system's 100-ns units: what a storm program's ready record holds.
inline std::uint64_t NowUnits()
{
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    return FileTimeUnits(now);
}

inline double NowMs()
{
    return MsOfUnits(NowUnits());
}

}  // namespace zemko_bench
