#include "driver/paths.h"

#include "vcl/ExecutablePath.h"

#include <windows.h>

namespace zemko_e2e {

namespace {

constexpr wchar_t kSeparator = L'\\';

}  // namespace

std::wstring FolderOf(std::wstring_view path)
{
    const size_t separator = path.find_last_of(kSeparator);
    return separator == std::wstring_view::npos ? std::wstring()
                                                : std::wstring(path.substr(0, separator));
}

std::wstring FileNameOf(std::wstring_view path)
{
    return std::wstring(path.substr(path.find_last_of(kSeparator) + 1));
}

std::wstring BesideThisProgram(std::wstring_view fileName)
{
    return FolderOf(ExecutablePathUtf16()) + kSeparator + std::wstring(fileName);
}

std::wstring LongNameOf(const std::wstring& path)
{
    const DWORD size = GetLongPathNameW(path.c_str(), nullptr, 0);
    std::wstring longName(size, L'\0');
    if (size == 0 || GetLongPathNameW(path.c_str(), longName.data(), size) != size - 1) {
        return path;
    }
    longName.pop_back();
    return longName;
}

std::wstring Quoted(std::wstring_view text)
{
    return L"\"" + std::wstring(text) + L"\"";
}

}  // namespace zemko_e2e
