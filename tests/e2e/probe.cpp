// zemko_probe: the program the end-to-end tests let Zemko start. It appends one line to the
// file named by ZEMKO_PROBE_LOG, in UTF-8:
//   <current directory> TAB <command line> TAB <start time, ms since 1601, UTC> TAB <own path>
//   TAB <id of the process that started it, 0 when unknown>
// and exits with 0. Several probes may start at nearly the same moment, so the log is opened
// for appending with write sharing denied, and a probe that finds it busy tries again.
#include <windows.h>
#include <tlhelp32.h>

#include <cstdint>
#include <string>

#include "driver/environment.h"
#include "driver/executable_path.h"
#include "driver/text.h"
#include "driver/unique_handle.h"

using zemko_e2e::EnvironmentVariable;
using zemko_e2e::ExecutablePath;
using zemko_e2e::ToUtf8;
using zemko_e2e::UniqueFileHandle;
using zemko_e2e::UniqueSnapshotHandle;

namespace {

std::wstring CurrentDirectory()
{
    std::wstring folder(GetCurrentDirectoryW(0, nullptr), L'\0');
    folder.resize(GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
    return folder;
}

// Taken first thing, so that it says when the probe was started rather than when it got the log.
std::int64_t NowMs()
{
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    ULARGE_INTEGER ticks;
    ticks.LowPart = now.dwLowDateTime;
    ticks.HighPart = now.dwHighDateTime;
    return static_cast<std::int64_t>(ticks.QuadPart / 10000);
}

// Tells whether the probe was started by Zemko itself or by a program Zemko had started.
DWORD ParentProcessId()
{
    const UniqueSnapshotHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) {
        return 0;
    }
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    const DWORD self = GetCurrentProcessId();
    for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more;
         more = Process32NextW(snapshot.Get(), &entry)) {
        if (entry.th32ProcessID == self) {
            return entry.th32ParentProcessID;
        }
    }
    return 0;
}

// Another probe holding the log makes the open fail with a sharing violation for a moment only.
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

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    const std::int64_t startedAt = NowMs();
    const std::wstring logPath = EnvironmentVariable(L"ZEMKO_PROBE_LOG");
    if (logPath.empty()) {
        return 0;
    }
    const std::string line = ToUtf8(CurrentDirectory()) + '\t' + ToUtf8(GetCommandLineW()) +
        '\t' + std::to_string(startedAt) + '\t' + ToUtf8(ExecutablePath()) + '\t' +
        std::to_string(ParentProcessId()) + "\r\n";
    const UniqueFileHandle log(OpenForAppending(logPath));
    if (log) {
        DWORD written = 0;
        WriteFile(log.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }
    return 0;
}
