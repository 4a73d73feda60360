#include "driver/record_file.h"

#include <windows.h>

#include "driver/text.h"
#include "driver/unique_handle.h"

namespace zemko_e2e {

std::optional<std::string> SharedFileBytes(const std::wstring& path)
{
    const UniqueFileHandle file(CreateFileW(path.c_str(), GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return std::nullopt;
    }
    std::string bytes;
    std::string chunk(64 * 1024, '\0');
    DWORD read = 0;
    while (ReadFile(file.Get(), chunk.data(), static_cast<DWORD>(chunk.size()), &read, nullptr) &&
        read > 0) {
        bytes.append(chunk, 0, read);
    }
    return bytes;
}

std::vector<std::wstring> CompleteLinesOf(const std::wstring& path)
{
    const std::string bytes = SharedFileBytes(path).value_or(std::string());
    std::vector<std::wstring> lines;
    std::string_view rest(bytes);
    for (auto end = rest.find("\r\n"); end != std::string_view::npos; end = rest.find("\r\n")) {
        lines.push_back(FromUtf8(rest.substr(0, end)));
        rest.remove_prefix(end + 2);
    }
    return lines;
}

std::vector<std::wstring> SplitAtTabs(std::wstring_view line, size_t maxFields)
{
    std::vector<std::wstring> fields;
    for (;;) {
        const auto tab = fields.size() + 1 < maxFields ? line.find(L'\t') : std::wstring_view::npos;
        fields.emplace_back(line.substr(0, tab));
        if (tab == std::wstring_view::npos) {
            return fields;
        }
        line.remove_prefix(tab + 1);
    }
}

}  // namespace zemko_e2e
