#include "driver/probe_log.h"

#include <windows.h>

#include <algorithm>
#include <string_view>

#include "driver/text.h"
#include "driver/unique_handle.h"

namespace zemko_e2e {

namespace {

std::string ReadWhole(const std::wstring& path)
{
    const UniqueFileHandle file(CreateFileW(path.c_str(), GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return {};
    }
    std::string bytes;
    std::string chunk(4096, '\0');
    DWORD read = 0;
    while (ReadFile(file.Get(), chunk.data(), static_cast<DWORD>(chunk.size()), &read, nullptr) &&
        read > 0) {
        bytes.append(chunk, 0, read);
    }
    return bytes;
}

std::vector<std::wstring> SplitOnTabs(std::wstring_view line)
{
    std::vector<std::wstring> fields;
    for (;;) {
        const auto tab = line.find(L'\t');
        fields.emplace_back(line.substr(0, tab));
        if (tab == std::wstring_view::npos) {
            return fields;
        }
        line.remove_prefix(tab + 1);
    }
}

}  // namespace

std::vector<ProbeStart> ReadProbeLog(const std::wstring& path)
{
    const std::string bytes = ReadWhole(path);
    std::vector<ProbeStart> starts;
    std::string_view rest(bytes);
    for (auto end = rest.find("\r\n"); end != std::string_view::npos; end = rest.find("\r\n")) {
        const std::vector<std::wstring> fields = SplitOnTabs(FromUtf8(rest.substr(0, end)));
        rest.remove_prefix(end + 2);
        if (fields.size() != 5) {
            continue;
        }
        starts.push_back(ProbeStart{
            fields[0], fields[1], std::stoll(fields[2]), fields[3], std::stoul(fields[4])});
    }
    // Probes started close together may reach the log in either order.
    std::stable_sort(starts.begin(), starts.end(),
        [](const ProbeStart& a, const ProbeStart& b) { return a.atMs < b.atMs; });
    return starts;
}

}  // namespace zemko_e2e
