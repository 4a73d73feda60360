// GoogleTest's point of customisation, for the Windows builds, which build it without its
// threading support (GTEST_IS_THREADSAFE=0, see the top CMakeLists.txt). Its Windows death tests
// still hold their handles in the AutoHandle that only its threading support defines: this one
// stands in for it.
#pragma once

#if defined(_WIN32) && !GTEST_IS_THREADSAFE

namespace testing {
namespace internal {

extern "C" __declspec(dllimport) int __stdcall CloseHandle(void* handle);

class AutoHandle {
public:
    using Handle = void*;

    AutoHandle() = default;
    explicit AutoHandle(Handle handle) : handle_(handle) {}
    ~AutoHandle() { Reset(); }
    AutoHandle(const AutoHandle&) = delete;
    AutoHandle& operator=(const AutoHandle&) = delete;

    Handle Get() const { return handle_; }
    void Reset() { Reset(nullptr); }
    void Reset(Handle handle)
    {
        if (handle != handle_) {
            if (IsCloseable()) {
                CloseHandle(handle_);
            }
            handle_ = handle;
        }
    }

private:
    // Neither null nor INVALID_HANDLE_VALUE.
    bool IsCloseable() const { return handle_ != nullptr && handle_ != reinterpret_cast<Handle>(-1); }

    Handle handle_ = nullptr;
};

}  // namespace internal
}  // namespace testing

#endif
