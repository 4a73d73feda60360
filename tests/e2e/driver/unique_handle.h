// Move-only owners of the handles the driver opens: processes, threads, files, directory
// searches, process snapshots, loaded modules and hooks. Each closes its handle once, when it
// goes out of scope.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>
#include <utility>

namespace zemko_e2e {

template <typename Traits>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(HANDLE handle)
        : handle_(handle)
    {
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept
        : handle_(other.Release())
    {
    }
    UniqueHandle& operator=(UniqueHandle&& other) noexcept
    {
        if (this != &other) {
            Reset(other.Release());
        }
        return *this;
    }
    ~UniqueHandle() { Reset(); }

    HANDLE Get() const { return handle_; }
    bool IsValid() const { return handle_ != Traits::Invalid(); }
    explicit operator bool() const { return IsValid(); }

    HANDLE Release() { return std::exchange(handle_, Traits::Invalid()); }
    void Reset(HANDLE handle = Traits::Invalid())
    {
        if (IsValid()) {
            Traits::Close(handle_);
        }
        handle_ = handle;
    }

private:
    HANDLE handle_ = Traits::Invalid();
};

// Processes and threads: CreateProcess hands out null for "none".
struct KernelObjectTraits {
    static HANDLE Invalid() { return nullptr; }
    static void Close(HANDLE handle) { CloseHandle(handle); }
};

// CreateFile reports failure with INVALID_HANDLE_VALUE.
struct FileTraits {
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE handle) { CloseHandle(handle); }
};

// CreateToolhelp32Snapshot, like CreateFile, reports failure with INVALID_HANDLE_VALUE.
struct SnapshotTraits {
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE handle) { CloseHandle(handle); }
};

// FindFirstFile handles are closed with FindClose, never CloseHandle.
struct FindTraits {
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE handle) { FindClose(handle); }
};

using UniqueKernelHandle = UniqueHandle<KernelObjectTraits>;
using UniqueFileHandle = UniqueHandle<FileTraits>;
using UniqueFindHandle = UniqueHandle<FindTraits>;
using UniqueSnapshotHandle = UniqueHandle<SnapshotTraits>;

// Modules and hooks are not kernel handles, and null is their "none".
struct FreeModule {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};
struct Unhook {
    void operator()(HHOOK hook) const { UnhookWindowsHookEx(hook); }
};
using UniqueModule = std::unique_ptr<std::remove_pointer_t<HMODULE>, FreeModule>;
using UniqueHook = std::unique_ptr<std::remove_pointer_t<HHOOK>, Unhook>;

}  // namespace zemko_e2e
