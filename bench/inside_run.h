// One Zemko run timed from inside its own process: the end-to-end tests' UI recorder hooked into
// its UI thread from the first message on, which leaves Wine's start-up of the process, and the
// noise that comes with it, outside the figure.
#pragma once

#include <string>
#include <vector>

namespace zemko_bench {

// Runs zemko in folder with a Zemko.CFG of configLines until its list holds a line, then ends it.
// Returns the milliseconds from its first message to its first list line. Throws
// std::runtime_error when the run gives no line within timeoutMs.
double FirstMessageToFirstLineMs(const std::wstring& zemko, const std::wstring& folder,
                                 const std::vector<std::string>& configLines, double timeoutMs);

}  // namespace zemko_bench
