// Wall-clock time in milliseconds, the same clock the probe stamps its log lines with, so that
// the driver's and the probes' times can be compared.
#pragma once

#include <windows.h>

#include <cstdint>

namespace zemko_e2e {

std::int64_t MsFromFileTime(const FILETIME& time);
std::int64_t NowMs();

}  // namespace zemko_e2e
