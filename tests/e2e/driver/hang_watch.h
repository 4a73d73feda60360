// Keeps asking a running program's main window whether it still answers, from a thread of its
// own, while the test does other things: a window that stops answering for longer than the
// timeout counts as hung. It also keeps the program's largest private memory seen.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

#include "driver/unique_handle.h"
#include "emulation.h"
#include "test_thread.h"

namespace zemko_e2e {

struct HangFindings {
    std::size_t answered = 0;
    std::size_t unanswered = 0;  // sends that timed out while the window was still there
    DWORD longestAnswerMs = 0;
    SIZE_T peakPrivateBytes = 0;
};

class HangWatch {
public:
    // Watches the top-level windows of class `windowClass` of the process, hidden ones included;
    // the timeout is longer on an emulated machine, where a busy program answers late.
    HangWatch(DWORD processId, std::wstring windowClass, DWORD timeoutMs);
    HangWatch(const HangWatch&) = delete;
    HangWatch& operator=(const HangWatch&) = delete;
    ~HangWatch();

    // True once a window has answered, within `timeoutMs` (longer on an emulated machine).
    bool WaitForAnswer(DWORD timeoutMs) const
    {
        return answered_.WaitFor(zemko_test::HangTimeout(timeoutMs));
    }

    // Ends the watch (once; later calls give the same findings).
    HangFindings Stop();

private:
    void Watch();
    void AskOnce();
    void SampleMemory();

    DWORD processId_;
    std::wstring windowClass_;
    DWORD timeoutMs_;
    UniqueKernelHandle process_;
    HangFindings findings_;
    zemko_test::ManualResetEvent answered_;
    zemko_test::ManualResetEvent stopping_;
    zemko_test::JoiningThread thread_;  // last: it starts once everything it uses is there
};

}  // namespace zemko_e2e
