#include "linux_process.h"

#include "driver/unique_handle.h"

#include <windows.h>

#include <sstream>
#include <vector>

namespace zemko_bench {

namespace {

// utime is the 14th field, stime the 15th; the 3rd, the state, is the first after the name.
constexpr int FieldsFromStateToUserTime = 11;

const wchar_t* const ProcFolder = L"Z:\\proc\\";

std::optional<std::string> ReadWholeFile(const std::wstring& path)
{
    const UniqueFileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                            nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) {
        return std::nullopt;
    }
    std::string text;
    char buffer[1024];
    DWORD read = 0;
    while (ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr) && read > 0) {
        text.append(buffer, read);
    }
    return text;
}

std::string FileNameOf(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L"\\/");
    std::string name;
    for (const wchar_t c : path.substr(slash == std::wstring::npos ? 0 : slash + 1)) {
        name += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return name;
}

bool AllDigits(const std::wstring& text)
{
    return !text.empty() && text.find_first_not_of(L"0123456789") == std::wstring::npos;
}

// The stat files of every process there is.
std::vector<std::wstring> StatPaths()
{
    std::vector<std::wstring> paths;
    WIN32_FIND_DATAW found;
    const zemko_e2e::UniqueFindHandle search(FindFirstFileW((std::wstring(ProcFolder) + L"*").c_str(), &found));
    if (!search) {
        return paths;
    }
    do {
        if (AllDigits(found.cFileName)) {
            paths.push_back(ProcFolder + std::wstring(found.cFileName) + L"\\stat");
        }
    } while (FindNextFileW(search.Get(), &found));
    return paths;
}

}  // namespace

std::optional<std::string> StatName(std::string_view statLine)
{
    const std::size_t open = statLine.find('(');
    const std::size_t close = statLine.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
        return std::nullopt;
    }
    return std::string(statLine.substr(open + 1, close - open - 1));
}

std::optional<double> StatCpuMs(std::string_view statLine)
{
    const std::size_t close = statLine.rfind(')');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    std::istringstream fields{std::string(statLine.substr(close + 1))};
    std::string field;
    for (int i = 0; i < FieldsFromStateToUserTime && fields >> field; ++i) {
    }
    unsigned long long user = 0;
    unsigned long long system = 0;
    if (!(fields >> user >> system)) {
        return std::nullopt;
    }
    return static_cast<double>(user + system) * CpuClockReadingMs;
}

std::optional<LinuxProcess> LinuxProcess::Named(const std::wstring& image)
{
    const std::string name = FileNameOf(image).substr(0, 15);
    std::optional<LinuxProcess> match;
    for (const std::wstring& path : StatPaths()) {
        const std::optional<std::string> line = ReadWholeFile(path);
        if (!line || StatName(*line) != name) {
            continue;
        }
        if (match) {
            return std::nullopt;
        }
        match = LinuxProcess(path);
    }
    return match;
}

std::optional<double> LinuxProcess::CpuMs() const
{
    const std::optional<std::string> line = ReadWholeFile(statPath_);
    return line ? StatCpuMs(*line) : std::nullopt;
}

}  // namespace zemko_bench
