// The probes' side of the log that probe_log_reader.h reads: one line per started program.
#pragma once

#include <cstdint>
#include <optional>

namespace zemko_e2e {

// The environment variable that names the probes' log.
inline constexpr wchar_t kProbeLogVariable[] = L"ZEMKO_PROBE_LOG";

// What a program whose readiness for input the pacing tests control says of itself besides its
// start, on the same clock; a moment it never reaches is left out.
struct ProbeMoments {
    std::optional<std::int64_t> readyAtMs;  // its message loop is about to wait for the first time
    std::optional<std::int64_t> busyUntilMs;  // it computed on every processor until then
};

// Appends this program's line to the file named by ZEMKO_PROBE_LOG, in UTF-8:
//   <current directory> TAB <command line> TAB <startedAtMs> TAB <own path>
//   TAB <id of the process that started it, 0 when unknown> TAB <the process's creation time>
//   TAB <readyAtMs, or nothing> TAB <busyUntilMs, or nothing>
//   TAB <the show command it was started with (SW_SHOWDEFAULT when none)> TAB <its priority class>
// Does nothing when the variable is not set. Several programs may start at nearly the same
// moment, so the log is opened for appending with write sharing denied, and a program that
// finds it busy tries again for a few seconds.
void RecordStartInProbeLog(std::int64_t startedAtMs, const ProbeMoments& moments = {});

}  // namespace zemko_e2e
