#include "driver/probe_log_reader.h"

#include <algorithm>
#include <limits>

#include "driver/record_file.h"

namespace zemko_e2e {

std::vector<ProbeStart> ReadProbeLog(const std::wstring& path)
{
    std::vector<ProbeStart> starts;
    for (const std::wstring& line : CompleteLinesOf(path)) {
        const std::vector<std::wstring> fields =
            SplitAtTabs(line, std::numeric_limits<size_t>::max());
        if (fields.size() != 6) {
            continue;
        }
        starts.push_back(ProbeStart{fields[0], fields[1], std::stoll(fields[2]), fields[3],
            std::stoul(fields[4]), std::stoll(fields[5])});
    }
    // Probes started close together may reach the log, and even get going, in either order: on
    // a busy machine one started 150 ms after another has got going first.
    std::stable_sort(starts.begin(), starts.end(), [](const ProbeStart& a, const ProbeStart& b) {
        return a.createdAtMs < b.createdAtMs;
    });
    return starts;
}

}  // namespace zemko_e2e
