// A thread and an event for the Windows tests, on the system's own calls: the Windows builds use
// the run time's win32 thread model, which has no std::thread, std::mutex or std::future.
#pragma once

#include <windows.h>

#include <functional>
#include <stdexcept>
#include <utility>

namespace zemko_test {

// A manual-reset event: once set, it stays set.
class ManualResetEvent {
public:
    ManualResetEvent() : handle_(CreateEventA(nullptr, TRUE, FALSE, nullptr))
    {
        if (handle_ == nullptr) {
            throw std::runtime_error("CreateEvent failed");
        }
    }
    ~ManualResetEvent() { CloseHandle(handle_); }
    ManualResetEvent(const ManualResetEvent&) = delete;
    ManualResetEvent& operator=(const ManualResetEvent&) = delete;

    void Set() { SetEvent(handle_); }

    // True when the event is set within `milliseconds` (INFINITE waits for ever).
    bool WaitFor(DWORD milliseconds) const
    {
        return WaitForSingleObject(handle_, milliseconds) == WAIT_OBJECT_0;
    }

private:
    HANDLE handle_;
};

// Runs `body` on a thread of its own from construction; Join, or the destructor, waits for it.
class JoiningThread {
public:
    explicit JoiningThread(std::function<void()> body) : body_(std::move(body))
    {
        handle_ = CreateThread(nullptr, 0, &JoiningThread::Run, this, 0, nullptr);
        if (handle_ == nullptr) {
            throw std::runtime_error("CreateThread failed");
        }
    }
    ~JoiningThread() { Join(); }
    JoiningThread(const JoiningThread&) = delete;
    JoiningThread& operator=(const JoiningThread&) = delete;

    void Join()
    {
        if (handle_ != nullptr) {
            WaitForSingleObject(handle_, INFINITE);
            CloseHandle(std::exchange(handle_, nullptr));
        }
    }

private:
    static DWORD WINAPI Run(LPVOID self)
    {
        static_cast<JoiningThread*>(self)->body_();
        return 0;
    }

    std::function<void()> body_;
    HANDLE handle_ = nullptr;
};

}  // namespace zemko_test
