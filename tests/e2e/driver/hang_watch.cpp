#include "driver/hang_watch.h"

#include "emulation.h"

#include <psapi.h>

#include <algorithm>
#include <utility>

#include "driver/remote_window.h"
#include "driver/wait.h"

namespace zemko_e2e {

HangWatch::HangWatch(DWORD processId, std::wstring windowClass, DWORD timeoutMs)
    : processId_(processId)
    , windowClass_(std::move(windowClass))
    , timeoutMs_(zemko_test::HangTimeout(timeoutMs))
    , process_(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId))
    , thread_([this] { Watch(); })
{
}

HangWatch::~HangWatch()
{
    Stop();
}

HangFindings HangWatch::Stop()
{
    stopping_.Set();
    thread_.Join();
    return findings_;
}

void HangWatch::Watch()
{
    do {
        AskOnce();
        SampleMemory();
    } while (!stopping_.WaitFor(kPollMs));
}

void HangWatch::AskOnce()
{
    for (HWND window : TopLevelWindowsOf(processId_)) {
        if (!HasClass(window, windowClass_)) {
            continue;
        }
        const ULONGLONG sentAt = GetTickCount64();
        DWORD_PTR result = 0;
        // Only the timeout says hung: with SMTO_ABORTIFHUNG, Wine fails the call at once when the
        // thread has been away from its messages for five seconds, as on an emulated machine a
        // program starting another one is, though it answers once the start is over.
        if (SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs_, &result)) {
            ++findings_.answered;
            answered_.Set();
            findings_.longestAnswerMs = std::max(
                findings_.longestAnswerMs, static_cast<DWORD>(GetTickCount64() - sentAt));
        } else if (IsWindow(window)) {
            ++findings_.unanswered;
        }
    }
}

void HangWatch::SampleMemory()
{
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof(counters);
    if (process_ &&
        K32GetProcessMemoryInfo(process_.Get(),
            reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof(counters))) {
        findings_.peakPrivateBytes = std::max(findings_.peakPrivateBytes, counters.PrivateUsage);
    }
}

}  // namespace zemko_e2e
