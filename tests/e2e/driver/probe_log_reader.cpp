#include "driver/probe_log_reader.h"

#include <algorithm>
#include <limits>

#include "driver/record_file.h"

namespace zemko_e2e {

namespace {

std::optional<std::int64_t> MomentFrom(const std::wstring& field)
{
    if (field.empty()) {
        return std::nullopt;
    }
    return std::stoll(field);
}

}  // namespace

std::vector<ProbeStart> ReadProbeLog(const std::wstring& path)
{
    std::vector<ProbeStart> starts;
    for (const std::wstring& line : CompleteLinesOf(path)) {
        const std::vector<std::wstring> fields =
            SplitAtTabs(line, std::numeric_limits<size_t>::max());
        if (fields.size() != 10) {
            continue;
        }
        starts.push_back(ProbeStart{fields[0], fields[1], std::stoll(fields[2]), fields[3],
            std::stoul(fields[4]), std::stoll(fields[5]), MomentFrom(fields[6]),
            MomentFrom(fields[7]), static_cast<unsigned>(std::stoul(fields[8])), std::stoul(fields[9])});
    }
    // Probes started close together may reach the log, and even get going, in either order: on
    // a busy machine one started 150 ms after another has got going first.
    std::stable_sort(starts.begin(), starts.end(), [](const ProbeStart& a, const ProbeStart& b) {
        return a.createdAtMs < b.createdAtMs;
    });
    return starts;
}

}  // namespace zemko_e2e
