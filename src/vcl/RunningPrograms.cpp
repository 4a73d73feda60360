#include "vcl/RunningPrograms.h"

#include "vcl/ProcessList.h"
#include "vcl/SystemText.h"
#include "vcl/WideText.h"

#include <windows.h>

#include <optional>

namespace {

// The long form of a path that has one; the path itself otherwise (a file gone, a volume without
// short names).
std::wstring LongPath(const std::wstring& path)
{
    const std::optional<std::wstring> longPath = SystemText(
        [&](DWORD size, wchar_t* buffer) { return GetLongPathNameW(path.c_str(), buffer, size); }, path.size() + 1);
    return longPath.value_or(path);
}

// Case as the file system compares names: by the system's own upper-case table, not the locale.
bool SamePath(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// The full path of the file the process was started from, when the system tells it.
std::optional<std::wstring> ImagePath(DWORD processId)
{
    const UniqueKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process) {
        return std::nullopt;
    }
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = static_cast<DWORD>(path.size());
        if (QueryFullProcessImageNameW(process.Get(), 0, path.data(), &length)) {
            path.resize(length);
            return path;
        }
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || path.size() >= 0x8000) {
            return std::nullopt;
        }
        path.resize(path.size() * 2);
    }
}

std::optional<DWORD> SessionOf(DWORD processId)
{
    DWORD session = 0;
    if (!ProcessIdToSessionId(processId, &session)) {
        return std::nullopt;
    }
    return session;
}

// A short name in the process's path is looked at only when the names differ as they stand.
bool StartedFrom(DWORD processId, const std::wstring& longPath)
{
    const std::optional<std::wstring> image = ImagePath(processId);
    return image && (SamePath(*image, longPath) ||
                     (image->find(L'~') != std::wstring::npos && SamePath(LongPath(*image), longPath)));
}

}  // namespace

bool RunsInThisSession(const std::string& path)
{
    const std::optional<DWORD> ownSession = SessionOf(GetCurrentProcessId());
    if (!ownSession) {
        return false;
    }
    const std::wstring wanted = LongPath(Widen(path));
    for (const TProcessEntry& process : RunningProcesses()) {
        if (SessionOf(process.Id) == ownSession && StartedFrom(process.Id, wanted)) {
            return true;
        }
    }
    return false;
}
