// The owners of the handles the driver opens, the component layer's own (vcl/Handle.h) and, for
// the kinds that only the driver opens, the same owner with their own way of letting go.
#pragma once

#include <windows.h>

#include "vcl/Handle.h"

namespace zemko_e2e {

// FindFirstFile handles are closed with FindClose, never CloseHandle.
struct FindTraits {
    using Handle = HANDLE;
    static Handle Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(Handle handle) { FindClose(handle); }
};

struct ModuleTraits {
    using Handle = HMODULE;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle module) { FreeLibrary(module); }
};

struct HookTraits {
    using Handle = HHOOK;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle hook) { UnhookWindowsHookEx(hook); }
};

struct MemoryDcTraits {
    using Handle = HDC;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle dc) { DeleteDC(dc); }
};

using UniqueFindHandle = UniqueHandle<FindTraits>;
using UniqueModule = UniqueHandle<ModuleTraits>;
using UniqueHook = UniqueHandle<HookTraits>;
using UniqueMemoryDc = UniqueHandle<MemoryDcTraits>;
// CreateToolhelp32Snapshot, like CreateFile, reports failure with INVALID_HANDLE_VALUE.
using UniqueSnapshotHandle = UniqueFileHandle;

}  // namespace zemko_e2e
