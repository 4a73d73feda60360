// background_load: keeps every processor of the system a share busy, for the bench's logon
// storm on a busy machine, where other work is under way when a session's programs start.
//
//   background_load PERCENT
//
// One thread held to each processor, busy for PERCENT ms of every 100 ms and asleep for the rest,
// the threads' busy stretches spread over the period, so that the share is the same over any
// span of a period or more, whichever span a launcher reads. It runs until the bench ends it, or
// for ten minutes should the bench not.
#include "bench_clock.h"
#include "every_processor.h"

#include <windows.h>

#include <cwchar>
#include <vector>

#include "vcl/Handle.h"

namespace {

constexpr double PeriodMs = 100;
constexpr double RunsForMs = 10 * 60 * 1000;

struct Duty {
    DWORD_PTR processor;  // its affinity mask, 0 for wherever the system puts the thread
    double busyMs;
    double fromMs;    // the first period's start, the same for every thread
    double offsetMs;  // where in each period its busy stretch starts
    double untilMs;
};

void SpinUntil(double atMs)
{
    while (zemko_bench::NowMs() < atMs) {
    }
}

// A stretch the thread could not have (the processor was another's) is not made up for later:
// the next one starts on time.
DWORD WINAPI KeepBusy(void* duty)
{
    const Duty& own = *static_cast<const Duty*>(duty);
    if (own.processor != 0) {
        SetThreadAffinityMask(GetCurrentThread(), own.processor);
    }
    for (double period = own.fromMs; period < own.untilMs; period += PeriodMs) {
        const double busyFrom = period + own.offsetMs;
        const double now = zemko_bench::NowMs();
        if (now >= busyFrom + own.busyMs) {
            continue;
        }
        if (now < busyFrom) {
            Sleep(static_cast<DWORD>(busyFrom - now));
        }
        SpinUntil(busyFrom + own.busyMs);
    }
    return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int)
{
    const double percent = std::wcstod(commandLine, nullptr);
    if (!(percent > 0 && percent <= 100)) {
        return 1;
    }
    AllowEveryProcessor();
    const std::vector<DWORD_PTR> processors = EveryProcessor();
    const double fromMs = zemko_bench::NowMs();
    std::vector<Duty> duties;
    for (std::size_t i = 0; i < processors.size(); ++i) {
        const double offsetMs = PeriodMs * static_cast<double>(i) / static_cast<double>(processors.size());
        duties.push_back({processors[i], PeriodMs * percent / 100, fromMs, offsetMs, fromMs + RunsForMs});
    }
    std::vector<UniqueKernelHandle> threads;
    for (Duty& duty : duties) {
        threads.emplace_back(CreateThread(nullptr, 0, KeepBusy, &duty, 0, nullptr));
    }
    for (const UniqueKernelHandle& thread : threads) {
        if (thread) {
            WaitForSingleObject(thread.Get(), INFINITE);
        }
    }
    return 0;
}
