// One launcher run watched from outside: the launcher started in a job object of its own, every
// process it starts learnt of through the job's completion port, its creation time read with
// GetProcessTimes, and the launcher's own CPU time and peak working set sampled while it lives.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zemko_bench {

// What a run gives the launcher, and when the bench lets it go.
struct RunPlan {
    // The lines of the Zemko.CFG written into the run's folder, the launcher's working folder.
    std::vector<std::string> configLines;
    // How many started programs the run is to show.
    std::size_t expectedStarts = 1;
    // True: the launcher ends by itself after the last start; false: it is ended once the last
    // start expected has been seen.
    bool waitForExit = false;
    double timeoutMs = 60000;
    // The file name of the program whose starts count, e.g. L"\\TARGET.EXE".
    std::wstring targetName = L"\\TARGET.EXE";
};

// Times in milliseconds from the moment taken just before the bench's own CreateProcessW.
struct RunResult {
    std::vector<double> startMs;        // each started program's creation, in order
    std::vector<double> cpuAtStartMs;   // the launcher's CPU time when the bench saw that start
    double exitMs = -1;                 // the launcher's exit; -1 when the bench ended it
    double peakWorkingSetBytes = 0;     // the largest PeakWorkingSetSize read while it lived
    double fileBytes = 0;               // the size of the Zemko.CFG it was given
};

// Runs launcher (a Windows path) in folder (made when missing) with plan. Throws
// std::runtime_error, naming the launcher, when it cannot be started, ends before the starts
// expected, or outlives plan.timeoutMs.
RunResult RunLauncher(const std::wstring& launcher, const std::wstring& folder, const RunPlan& plan);

}  // namespace zemko_bench
