#include "driver/clock.h"

namespace zemko_e2e {

std::int64_t MsFromFileTime(const FILETIME& time)
{
    ULARGE_INTEGER ticks;
    ticks.LowPart = time.dwLowDateTime;
    ticks.HighPart = time.dwHighDateTime;
    return static_cast<std::int64_t>(ticks.QuadPart / 10000);
}

std::int64_t NowMs()
{
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    return MsFromFileTime(now);
}

}  // namespace zemko_e2e
