// The Zemko.CFG a benchmark run is given, written into the run's folder, which is the launcher's
// working folder.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zemko_bench {

// Writes lines, each ending with CR LF, to folder\Zemko.CFG, making folder when it is missing.
// Returns the file's size in bytes. Throws std::runtime_error when the file cannot be written.
std::size_t WriteConfig(const std::wstring& folder, const std::vector<std::string>& lines);

}  // namespace zemko_bench
