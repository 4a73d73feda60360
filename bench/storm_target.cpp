// storm_target: a program of the bench's logon storm, ready for input a set time after it gets
// going. A launcher passes no arguments, so the time is in its file name: a copy named 1500MS.EXE
// gets ready after 1,500 ms. Just before its first wait for messages it writes that moment beside
// itself (1500MS.READY: the FILETIME's 100-ns ticks, then CR LF), then stays in its message loop
// for a while and ends. It sleeps rather than works while it gets ready: a program's start-up
// mostly waits for the disk and the network, and the storm is not to load a machine that others
// share.
#include "vcl/ExecutablePath.h"
#include "vcl/Handle.h"

#include <windows.h>

#include <cwchar>
#include <string>

namespace {

// Longer than a storm run on a quiet machine, so that the storm's programs all run together as a
// session's do until the bench ends them; it ends by itself should the bench not.
constexpr UINT StayMs = 30000;

std::wstring FileName(const std::wstring& path)
{
    return path.substr(path.find_last_of(L'\\') + 1);
}

// The digits at the start of the file's name; 0, ready at once, when there are none.
DWORD ReadinessMs(const std::wstring& path)
{
    return static_cast<DWORD>(std::wcstoul(FileName(path).c_str(), nullptr, 10));
}

// 1500MS.EXE's record is 1500MS.READY, in the same folder.
std::wstring RecordPath(const std::wstring& path)
{
    return path.substr(0, path.find_last_of(L'.')) + L".READY";
}

void RecordReady(const std::wstring& record, const FILETIME& readyAt)
{
    ULARGE_INTEGER ticks;
    ticks.LowPart = readyAt.dwLowDateTime;
    ticks.HighPart = readyAt.dwHighDateTime;
    const std::string line = std::to_string(ticks.QuadPart) + "\r\n";
    const UniqueFileHandle file(
        CreateFileW(record.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (file) {
        WriteFile(file.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    const std::wstring path = ExecutablePathUtf16();
    Sleep(ReadinessMs(path));
    // A thread timer: it makes the message queue without waiting for a message, which would
    // already count as ready.
    SetTimer(nullptr, 0, StayMs, nullptr);
    FILETIME readyAt;
    GetSystemTimePreciseAsFileTime(&readyAt);
    RecordReady(RecordPath(path), readyAt);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0 && message.message != WM_TIMER) {
        DispatchMessageW(&message);
    }
    return 0;
}
