// The probes' side of the log that probe_log_reader.h reads: one line per started program.
#pragma once

#include <cstdint>

namespace zemko_e2e {

// The environment variable that names the probes' log.
inline constexpr wchar_t kProbeLogVariable[] = L"ZEMKO_PROBE_LOG";

// Appends this program's line to the file named by ZEMKO_PROBE_LOG, in UTF-8:
//   <current directory> TAB <command line> TAB <startedAtMs> TAB <own path>
//   TAB <id of the process that started it, 0 when unknown> TAB <the process's creation time>
// Does nothing when the variable is not set. Several programs may start at nearly the same
// moment, so the log is opened for appending with write sharing denied, and a program that
// finds it busy tries again for a few seconds.
void RecordStartInProbeLog(std::int64_t startedAtMs);

}  // namespace zemko_e2e
