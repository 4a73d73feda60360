// GoogleTest's point of customisation, for the Windows builds. Their run time's thread model
// (win32) has no std::mutex or std::condition_variable, and GoogleTest's Notification, the one
// class of its Windows threading support built on them, only lets GoogleTest's own threading
// tests hold a new thread at its start. This one spins on an atomic flag instead.
#pragma once

#include <atomic>

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing {
namespace internal {

class Notification {
public:
    Notification() = default;
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    void Notify() { notified_.store(true, std::memory_order_release); }
    void WaitForNotification()
    {
        while (!notified_.load(std::memory_order_acquire)) {
        }
    }

private:
    std::atomic<bool> notified_{false};
};

}  // namespace internal
}  // namespace testing
