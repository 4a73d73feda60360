// storm_target: a program of the bench's logon storms, ready for input a set time after it gets
// going. A launcher passes no arguments, so the time is in its file name: a copy named
// 1500MS.EXE gets ready after 1,500 ms asleep, one named 300CPU.EXE once each of its threads,
// one per processor, has computed for 300 ms of its own processor time. Just before its first
// wait for messages it writes that moment beside itself (1500MS.READY: the FILETIME's 100-ns
// ticks, then CR LF), then stays in its message loop for a while and ends. Most copies sleep
// while they get ready: a program's start-up mostly waits for the disk and the network, and the
// storm is not to load a machine that others share; the computing copies are the storm whose
// programs contend for the processors.
#include "bench_clock.h"
#include "every_processor.h"

#include "vcl/ExecutablePath.h"
#include "vcl/Handle.h"

#include <windows.h>

#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// Longer than a storm run on a quiet machine, so that the storm's programs all run together as a
// session's do until the bench ends them; it ends by itself should the bench not.
constexpr UINT StayMs = 30000;
// How long after its first wait for messages a program of the late storm begins its work.
constexpr UINT WorkAfterReadyMs = 100;

struct Readiness {
    DWORD ms = 0;
    bool computes = false;  // on every processor, rather than asleep
    bool worksLater = false;  // ready at once, computing on every processor just after
};

std::wstring FileName(const std::wstring& path)
{
    return path.substr(path.find_last_of(L'\\') + 1);
}

// The digits at the start of the file's name, 0 (ready at once) when there are none, and
// whether "CPU" follows them.
Readiness ReadinessOf(const std::wstring& path)
{
    const std::wstring name = FileName(path);
    wchar_t* unit = nullptr;
    const auto ms = static_cast<DWORD>(std::wcstoul(name.c_str(), &unit, 10));
    return {ms, std::wcsncmp(unit, L"CPU", 3) == 0, std::wcsncmp(unit, L"LATE", 4) == 0};
}

// 1500MS.EXE's record is 1500MS.READY, in the same folder.
std::wstring RecordPath(const std::wstring& path, const wchar_t* extension = L".READY")
{
    return path.substr(0, path.find_last_of(L'.')) + extension;
}

// The line is written whole, so that a reader never takes part of it for all of it.
void Record(const std::wstring& record, const std::string& line)
{
    const UniqueFileHandle file(
        CreateFileW(record.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (file) {
        WriteFile(file.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }
}

void RecordReady(const std::wstring& record, std::uint64_t readyAtUnits)
{
    Record(record, std::to_string(readyAtUnits) + "\r\n");
}

double ThreadCpuMs()
{
    FILETIME creation, exit, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &creation, &exit, &kernel, &user)) {
        return 0;
    }
    return zemko_bench::MsOf(kernel) + zemko_bench::MsOf(user);
}

// Under Wine each look at a thread's processor time asks the Wine server, which every program
// shares: looked at every few milliseconds of the clock, not in a tight loop, which would keep
// the threads waiting for the server rather than computing, and the server from the others.
constexpr double LookEveryMs = 5;

// Its own processor time, not the clock's: where the storm's programs share the processors,
// each takes longer to get its work done, as a program loading beside others does.
DWORD WINAPI Compute(void* workMs)
{
    const double until = ThreadCpuMs() + *static_cast<const DWORD*>(workMs);
    while (ThreadCpuMs() < until) {
        const double lookAt = zemko_bench::NowMs() + LookEveryMs;
        while (zemko_bench::NowMs() < lookAt) {
        }
    }
    return 0;
}

// One thread per processor, this one included.
void ComputeOnEveryProcessor(DWORD workMs)
{
    AllowEveryProcessor();
    std::vector<UniqueKernelHandle> others;
    for (std::size_t i = 1; i < EveryProcessor().size(); ++i) {
        others.emplace_back(CreateThread(nullptr, 0, Compute, &workMs, 0, nullptr));
    }
    Compute(&workMs);
    for (const UniqueKernelHandle& thread : others) {
        if (thread) {
            WaitForSingleObject(thread.Get(), INFINITE);
        }
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    const std::wstring path = ExecutablePathUtf16();
    const Readiness readiness = ReadinessOf(path);
    if (readiness.computes) {
        ComputeOnEveryProcessor(readiness.ms);
    } else {
        Sleep(readiness.ms);
    }
    // A thread timer: it makes the message queue without waiting for a message, which would
    // already count as ready.
    const UINT_PTR stay = SetTimer(nullptr, 0, StayMs, nullptr);
    const UINT_PTR work = readiness.worksLater ? SetTimer(nullptr, 0, WorkAfterReadyMs, nullptr) : 0;
    const std::uint64_t readyAt = zemko_bench::NowUnits();
    RecordReady(RecordPath(path), readyAt);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0 && !(message.message == WM_TIMER && message.wParam == stay)) {
        if (work != 0 && message.message == WM_TIMER && message.wParam == work) {
            KillTimer(nullptr, work);
            const std::uint64_t workFrom = zemko_bench::NowUnits();
            ComputeOnEveryProcessor(readiness.ms);
            Record(RecordPath(path, L".WORK"),
                   std::to_string(workFrom) + " " + std::to_string(zemko_bench::NowUnits()) + "\r\n");
        }
        DispatchMessageW(&message);
    }
    return 0;
}
