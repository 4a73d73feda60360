#include "driver/probe_log_writer.h"

#include <windows.h>
#include <tlhelp32.h>

#include <string>

#include "driver/clock.h"
#include "driver/environment.h"
#include "driver/text.h"
#include "driver/unique_handle.h"
#include "emulation.h"
#include "vcl/ExecutablePath.h"

namespace zemko_e2e {

namespace {

std::wstring CurrentDirectory()
{
    std::wstring folder(GetCurrentDirectoryW(0, nullptr), L'\0');
    folder.resize(GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
    return folder;
}

// Tells whether the program was started by Zemko itself or by a program Zemko had started.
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

// When the start call made this process: unlike the moment the program gets going, which comes
// tens of milliseconds later under Wine, with as much noise, in the order of the start calls.
std::int64_t CreatedAtMs()
{
    FILETIME created{};
    FILETIME exited{};
    FILETIME kernel{};
    FILETIME user{};
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    return MsFromFileTime(created);
}

// Another program holding the log makes the open fail with a sharing violation for a moment only;
// the limit only catches one that never lets go.
HANDLE OpenForAppending(const std::wstring& path)
{
    const ULONGLONG giveUpAt = GetTickCount64() + zemko_test::HangTimeout<ULONGLONG>(5000);
    for (;;) {
        const HANDLE handle = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            return handle;
        }
        const DWORD error = GetLastError();
        if ((error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION) ||
            GetTickCount64() > giveUpAt) {
            return INVALID_HANDLE_VALUE;
        }
        Sleep(5);
    }
}

// What STARTUPINFO asked of the program's first window.
unsigned StartUpShowCommand()
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    return (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? startup.wShowWindow : SW_SHOWDEFAULT;
}

std::string MomentField(const std::optional<std::int64_t>& atMs)
{
    return atMs ? std::to_string(*atMs) : std::string();
}

}  // namespace

void RecordStartInProbeLog(std::int64_t startedAtMs, const ProbeMoments& moments)
{
    const std::wstring logPath = EnvironmentVariable(kProbeLogVariable);
    if (logPath.empty()) {
        return;
    }
    const std::string line = ToUtf8(CurrentDirectory()) + '\t' + ToUtf8(GetCommandLineW()) +
        '\t' + std::to_string(startedAtMs) + '\t' + ToUtf8(ExecutablePathUtf16()) + '\t' +
        std::to_string(ParentProcessId()) + '\t' + std::to_string(CreatedAtMs()) + '\t' +
        MomentField(moments.readyAtMs) + '\t' + MomentField(moments.busyUntilMs) + '\t' +
        std::to_string(StartUpShowCommand()) + '\t' + std::to_string(GetPriorityClass(GetCurrentProcess())) + "\r\n";
    const UniqueFileHandle log(OpenForAppending(logPath));
    if (log) {
        DWORD written = 0;
        WriteFile(log.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }
}

}  // namespace zemko_e2e
