// zemko_misbehaving: a program that Zemko starts and that does not behave. Zemko passes no
// arguments, so the behaviour is chosen by the file's own name (without ".exe"):
//   crash       ends at once as an access violation ends a process
//   windowless  shows no window and waits for messages that never come
//   forever     waits forever, with no message queue at all
//   holdcfg     opens Zemko.CFG in its working folder for writing, sharing only reading, and
//               keeps it open
// Each records its start in the probes' log first (for holdcfg, once the file is held), so that
// the tests see what was started and when a program has reached its misbehaviour.
#include <windows.h>

#include <string>
#include <string_view>

#include "driver/clock.h"
#include "driver/paths.h"
#include "driver/probe_log_writer.h"
#include "driver/text.h"
#include "driver/unique_handle.h"
#include "vcl/ExecutablePath.h"

using namespace zemko_e2e;

namespace {

std::wstring OwnBaseName()
{
    const std::wstring name = FileNameOf(ExecutablePathUtf16());
    return AsciiUpper(name.substr(0, name.find_last_of(L'.')));
}

// A real fault would have Wine print its fault report, which fails the test run that started
// this program; ending with the access violation's status is what the launcher sees of a crash.
[[noreturn]] void EndAsACrash()
{
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(STATUS_ACCESS_VIOLATION));
    ExitProcess(static_cast<UINT>(STATUS_ACCESS_VIOLATION));
}

void WaitForMessagesForever()
{
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
}

void HoldConfigFileForever()
{
    const UniqueFileHandle config(CreateFileW(L"Zemko.CFG", GENERIC_WRITE, FILE_SHARE_READ,
        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!config) {
        return;
    }
    RecordStartInProbeLog(NowMs());
    Sleep(INFINITE);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    const std::int64_t startedAt = NowMs();
    const std::wstring behaviour = OwnBaseName();
    if (behaviour == L"HOLDCFG") {
        HoldConfigFileForever();
        return 1;
    }
    RecordStartInProbeLog(startedAt);
    if (behaviour == L"CRASH") {
        EndAsACrash();
    }
    if (behaviour == L"WINDOWLESS") {
        WaitForMessagesForever();
    } else if (behaviour == L"FOREVER") {
        Sleep(INFINITE);
    }
    return 0;
}
