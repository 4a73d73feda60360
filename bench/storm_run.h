// The logon storm run through a launcher: copies of storm_target, each named for the time it
// takes to get ready, listed all at once; the run watched until every one of them is ready, with
// the processors' times sampled beside it, as a launcher that paces by readiness samples them.
#pragma once

#include "figures.h"

#include <string>
#include <vector>

namespace zemko_bench {

// Copies stormTarget into folder (made when missing) once per time of StormReadinessMs(), as
// 1500MS.EXE for 1,500 ms, and returns their paths in that order. Throws std::runtime_error
// when a copy cannot be made.
std::vector<std::wstring> PlaceStorm(const std::wstring& stormTarget, const std::wstring& folder);

// Runs launcher in folder with a Zemko.CFG of options (e.g. "/IDLE", "/0") and then programs,
// from PlaceStorm; once every program is ready, ends the launcher and every program it started.
// Throws std::runtime_error, naming the launcher, when the run cannot be made, when the launcher
// ends before it has started them all, or when they are not all ready within timeoutMs of its
// start.
StormRun RunStorm(const std::wstring& launcher, const std::wstring& folder, const std::vector<std::string>& options,
                  const std::vector<std::wstring>& programs, double timeoutMs);

}  // namespace zemko_bench
