// One launcher run watched from outside: the launcher started in a job object of its own, every
// process it starts learnt of through the job's completion port, its creation time read with
// GetProcessTimes, and the launcher's own CPU time (under Wine, as Linux counts it: see
// linux_process.h) and peak working set sampled while it lives.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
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
    // True: the launcher's CPU time is read at each start (cpuAtStartMs). Under Wine that takes a
    // look through every Linux process at the launcher's start, so runs that time the start-up do
    // without it.
    bool readsCpu = false;
    // The file names of the programs whose starts count, e.g. L"\\TARGET.EXE".
    std::vector<std::wstring> targetNames{L"\\TARGET.EXE"};
    // When set, called at every turn of the bench's watch (every few milliseconds) with the
    // launcher's process, which may have ended: the run goes on, past the launcher's end if need
    // be, until it answers true, as well as until what the fields above ask.
    std::function<bool(HANDLE launcher)> lastsUntil;
};

// Times in milliseconds from the moment taken just before the bench's own CreateProcessW.
struct RunResult {
    double startCallAtMs = 0;           // that moment, on the bench's clock (bench_clock.h)
    std::vector<double> startMs;        // each started program's creation, in order
    std::vector<std::wstring> startPrograms;  // the file each of them runs
    std::vector<double> cpuAtStartMs;   // the launcher's CPU time when the bench saw that start,
                                        // 0 unless the plan reads it
    double exitMs = -1;                 // the launcher's exit; -1 when the bench ended it
    double peakWorkingSetBytes = 0;     // the largest PeakWorkingSetSize read while it lived
    double fileBytes = 0;               // the size of the Zemko.CFG it was given
};

// Runs launcher (a Windows path) in folder (made when missing) with plan. Throws
// std::runtime_error, naming the launcher, when it cannot be started, ends before the starts
// expected, or outlives plan.timeoutMs.
RunResult RunLauncher(const std::wstring& launcher, const std::wstring& folder, const RunPlan& plan);

}  // namespace zemko_bench
