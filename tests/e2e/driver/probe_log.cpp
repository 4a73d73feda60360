#include "driver/probe_log.h"

#include <limits>

#include "driver/record_file.h"

namespace zemko_e2e {

std::vector<ProbeStart> ReadProbeLog(const std::wstring& path)
{
    std::vector<ProbeStart> starts;
    for (const std::wstring& line : CompleteLinesOf(path)) {
        const std::vector<std::wstring> fields =
            SplitAtTabs(line, std::numeric_limits<size_t>::max());
        if (fields.size() != 4) {
            continue;
        }
        starts.push_back(ProbeStart{fields[0], fields[1], std::stoll(fields[2]), fields[3]});
    }
    return starts;
}

}  // namespace zemko_e2e
