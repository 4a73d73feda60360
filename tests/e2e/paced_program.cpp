// zemko_paced: a program whose readiness for input the pacing tests choose. Zemko passes no
// arguments, so the copy's own file name (without ".exe") says what it does:
//   READY-<ms>  waits that long, then reaches its message loop and stays in it
//   BUSY-<ms>   reaches its message loop at once, then computes on every processor of the system
//               for that long, and stays in the loop
//   NEVER       never reaches a message loop: it waits without a message queue
//   HANDOVER-<ms>  a stub: starts the copy READY-<ms>.EXE beside it and ends at once, never
//               having had a message queue
//   QUIT-<ms>   waits that long without a message queue, then ends, having started nothing
//   ENDS-<ms>   ends that long after it has written its start, with no message queue
//   LOAD-<percent>  keeps every processor of the system that share busy, in slices of 10 ms, with
//               no message queue: the other work of a busy machine
//   AFTER<delay>-<ms>  reaches its message loop at once and, <delay> ms after it first waits,
//               computes on every processor of the system for <ms>, as a program that begins
//               its real work a moment after its window (a timer it set), and stays in the loop
//   THREAD<delay>-<ms>  the same on one thread only
//   WINDOW      shows a window titled WINDOW with the show command it was started with, as a
//               program's first window is shown, then reaches its message loop and stays in it
// Only the stubs, QUIT and ENDS end by themselves: the tests end the others. Each but LOAD writes its
// line in the probes' log once it knows what the tests need: its start, when its message loop
// was about to wait for the first time (for QUIT, when it ended), and when it stopped computing.
// The wait before the loop is a plain sleep, with no window and no message call, so that nothing
// signals readiness early.
#include <windows.h>

#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "driver/clock.h"
#include "driver/paths.h"
#include "driver/probe_log_writer.h"
#include "driver/text.h"
#include "test_thread.h"
#include "vcl/ExecutablePath.h"

using namespace zemko_e2e;

namespace {

struct Behaviour {
    std::wstring kind;  // READY, BUSY, NEVER, HANDOVER, QUIT, LOAD, AFTER, THREAD, WINDOW
    DWORD number = 0;  // the milliseconds, or for LOAD the share
    DWORD delay = 0;  // for AFTER and THREAD, the digits after the word
};

Behaviour OwnBehaviour()
{
    const std::wstring name = FileNameOf(ExecutablePathUtf16());
    const std::wstring base = AsciiUpper(name.substr(0, name.find_last_of(L'.')));
    const size_t dash = base.find(L'-');
    if (dash == std::wstring::npos) {
        return {base, 0};
    }
    const std::wstring word = base.substr(0, dash);
    const size_t digits = word.find_first_of(L"0123456789");
    const DWORD number = static_cast<DWORD>(std::wcstoul(base.c_str() + dash + 1, nullptr, 10));
    if (digits == std::wstring::npos) {
        return {word, number};
    }
    return {word.substr(0, digits), number, static_cast<DWORD>(std::wcstoul(word.c_str() + digits, nullptr, 10))};
}

void StayInTheMessageLoop()
{
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
}

void SpinUntil(std::int64_t atMs)
{
    while (NowMs() < atMs) {
    }
}

// Zemko reads how busy all the system's processors are, whatever processors it may run on itself:
// started where only some of them are allowed (taskset, say), the program would make the share
// it reads too small to hold anything. Its threads are let onto every processor first.
void AllowEveryProcessor()
{
    DWORD_PTR allowed = 0;
    DWORD_PTR system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &allowed, &system) && allowed != system) {
        SetProcessAffinityMask(GetCurrentProcess(), system);
    }
}

// One thread per processor, this one included, each running `work`; returns once they all have.
void OnEveryProcessor(const std::function<void()>& work)
{
    AllowEveryProcessor();
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    std::vector<std::unique_ptr<zemko_test::JoiningThread>> others;
    for (DWORD i = 1; i < system.dwNumberOfProcessors; ++i) {
        others.push_back(std::make_unique<zemko_test::JoiningThread>(work));
    }
    work();
}

void ComputeOnEveryProcessorUntil(std::int64_t atMs)
{
    OnEveryProcessor([atMs] { SpinUntil(atMs); });
}

// Busy for `percent` of every 10 ms slice, on the clock rather than by counting sleeps, so that a
// sleep that overruns shortens the slice's idle part, not the share.
void KeepBusy(DWORD percent)
{
    constexpr std::int64_t kSliceMs = 10;
    const std::int64_t busyMs = kSliceMs * percent / 100;
    for (std::int64_t slice = NowMs();; slice += kSliceMs) {
        const std::int64_t now = NowMs();
        if (now >= slice + kSliceMs) {
            slice = now;
        }
        SpinUntil(slice + busyMs);
        const std::int64_t idleMs = slice + kSliceMs - NowMs();
        if (idleMs > 0) {
            Sleep(static_cast<DWORD>(idleMs));
        }
    }
}

// The program handed over to is a copy beside this one, started as Zemko starts a program: by its
// full path, from its own folder, and not waited for.
void HandOverTo(const std::wstring& program)
{
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       FolderOf(program).c_str(), &startup, &started)) {
        CloseHandle(started.hThread);
        CloseHandle(started.hProcess);
    }
}

void BeReadyAfter(std::int64_t startedAt, DWORD ms)
{
    Sleep(ms);
    RecordStartInProbeLog(startedAt, ProbeMoments{NowMs(), std::nullopt});
    StayInTheMessageLoop();
}

// The loop waits for its first message while the other threads compute.
void ComputeOnceReady(std::int64_t startedAt, DWORD ms)
{
    const std::int64_t readyAt = NowMs();
    zemko_test::JoiningThread computing([=] {
        ComputeOnEveryProcessorUntil(readyAt + ms);
        RecordStartInProbeLog(startedAt, ProbeMoments{readyAt, NowMs()});
    });
    StayInTheMessageLoop();
}

// The timer's tick comes through the loop, as a program's own work would; the loop is not
// looked at again until the work is done.
void ComputeAMomentAfterReadiness(std::int64_t startedAt, const Behaviour& behaviour)
{
    const std::int64_t readyAt = NowMs();
    SetTimer(nullptr, 0, behaviour.delay, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER) {
            KillTimer(nullptr, message.wParam);
            const std::int64_t until = NowMs() + behaviour.number;
            if (behaviour.kind == L"AFTER") {
                ComputeOnEveryProcessorUntil(until);
            } else {
                SpinUntil(until);
            }
            RecordStartInProbeLog(startedAt, ProbeMoments{readyAt, NowMs()});
        }
        DispatchMessageW(&message);
    }
}

void ShowAWindow(std::int64_t startedAt, int showCommand)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"zemko_paced";
    RegisterClassW(&windowClass);
    const HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"WINDOW", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                        CW_USEDEFAULT, 300, 200, nullptr, nullptr, windowClass.hInstance, nullptr);
    ShowWindow(window, showCommand);
    RecordStartInProbeLog(startedAt, ProbeMoments{NowMs(), std::nullopt});
    StayInTheMessageLoop();
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand)
{
    const std::int64_t startedAt = NowMs();
    const Behaviour behaviour = OwnBehaviour();
    if (behaviour.kind == L"READY") {
        BeReadyAfter(startedAt, behaviour.number);
    } else if (behaviour.kind == L"BUSY") {
        ComputeOnceReady(startedAt, behaviour.number);
    } else if (behaviour.kind == L"NEVER") {
        RecordStartInProbeLog(startedAt);
        Sleep(INFINITE);
    } else if (behaviour.kind == L"HANDOVER") {
        const std::wstring self = ExecutablePathUtf16();
        RecordStartInProbeLog(startedAt);
        HandOverTo(FolderOf(self) + L"\\ready-" + std::to_wstring(behaviour.number) + L".exe");
        return 0;
    } else if (behaviour.kind == L"QUIT") {
        Sleep(behaviour.number);
        RecordStartInProbeLog(startedAt, ProbeMoments{NowMs(), std::nullopt});
        return 0;
    } else if (behaviour.kind == L"LOAD") {
        OnEveryProcessor([percent = behaviour.number] { KeepBusy(percent); });
    } else if (behaviour.kind == L"AFTER" || behaviour.kind == L"THREAD") {
        ComputeAMomentAfterReadiness(startedAt, behaviour);
    } else if (behaviour.kind == L"WINDOW") {
        ShowAWindow(startedAt, showCommand);
    } else if (behaviour.kind == L"ENDS") {
        RecordStartInProbeLog(startedAt);
        Sleep(behaviour.number);
        return 0;
    }
    return 1;
}
