#include "driver/probe_record.h"

#include <windows.h>

#include <string>

#include "driver/executable_path.h"
#include "driver/text.h"
#include "driver/unique_handle.h"

namespace zemko_e2e {

namespace {

std::wstring EnvironmentVariable(const wchar_t* name)
{
    std::wstring value(64, L'\0');
    for (;;) {
        const DWORD needed =
            GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
        if (needed == 0) {
            return {};
        }
        if (needed < value.size()) {
            value.resize(needed);
            return value;
        }
        value.resize(needed);
    }
}

std::wstring CurrentDirectory()
{
    std::wstring folder(GetCurrentDirectoryW(0, nullptr), L'\0');
    folder.resize(GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
    return folder;
}

// Another program holding the log makes the open fail with a sharing violation for a moment only.
HANDLE OpenForAppending(const std::wstring& path)
{
    const DWORD giveUpAt = GetTickCount() + 5000;
    for (;;) {
        const HANDLE handle = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            return handle;
        }
        const DWORD error = GetLastError();
        if ((error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION) ||
            static_cast<LONG>(GetTickCount() - giveUpAt) > 0) {
            return INVALID_HANDLE_VALUE;
        }
        Sleep(5);
    }
}

}  // namespace

void RecordStartInProbeLog(std::int64_t startedAtMs)
{
    const std::wstring logPath = EnvironmentVariable(L"ZEMKO_PROBE_LOG");
    if (logPath.empty()) {
        return;
    }
    const std::string line = ToUtf8(CurrentDirectory()) + '\t' + ToUtf8(GetCommandLineW()) +
        '\t' + std::to_string(startedAtMs) + '\t' + ToUtf8(ExecutablePath()) + "\r\n";
    const UniqueFileHandle log(OpenForAppending(logPath));
    if (log) {
        DWORD written = 0;
        WriteFile(log.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }
}

}  // namespace zemko_e2e
