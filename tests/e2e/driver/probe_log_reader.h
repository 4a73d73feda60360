// The driver's side of the log the probes write (see probe_log_writer.h): one line per started
// probe.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zemko_e2e {

struct ProbeStart {
    std::wstring folder;  // its working directory
    std::wstring commandLine;  // as it received it
    std::int64_t atMs = 0;  // when it started, on the driver's clock
    std::wstring program;  // the file that ran
    unsigned long parentId = 0;  // the process that started it; 0 when the probe could not tell
    std::int64_t createdAtMs = 0;  // when the start call made its process, on the driver's clock
    // Said only by the programs of the pacing tests (see probe_log_writer.h).
    std::optional<std::int64_t> readyAtMs;
    std::optional<std::int64_t> busyUntilMs;
    unsigned showCommand = 0;  // what its start asked of its first window (SW_...)
    unsigned long priorityClass = 0;  // as it read its own
};

// The complete lines of the log, in the order the probes' processes were made, which is the
// order of the start calls; none when there is no log yet. A line still being written is left
// out.
std::vector<ProbeStart> ReadProbeLog(const std::wstring& path);

}  // namespace zemko_e2e
