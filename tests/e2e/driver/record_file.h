// Reading the line files other processes append to (the probes' log, the UI record): UTF-8, one
// record a line, each ended by CR LF, fields separated by tabs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zemko_e2e {

// The file's bytes as they are now, or none when it cannot be opened. Opened sharing reading,
// writing and deleting: a program still writing or holding the file must not be disturbed.
std::optional<std::string> SharedFileBytes(const std::wstring& path);

// The complete lines of the file, without their ends, oldest first; none when there is no file.
// A line still being written, not ended yet, is left out.
std::vector<std::wstring> CompleteLinesOf(const std::wstring& path);

// The line cut at its tabs into at most `maxFields` fields; the last one takes the rest, tabs
// included.
std::vector<std::wstring> SplitAtTabs(std::wstring_view line, size_t maxFields);

}  // namespace zemko_e2e
