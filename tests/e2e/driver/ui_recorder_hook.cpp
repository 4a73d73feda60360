#include "driver/ui_recorder_hook.h"

#include <stdexcept>
#include <string>

#include "driver/paths.h"
#include "driver/text.h"
#include "driver/ui_record_format.h"

namespace zemko_e2e {

namespace {

[[noreturn]] void ThrowSystemError(const std::string& what)
{
    const DWORD error = GetLastError();
    throw std::runtime_error(what + " failed, error " + std::to_string(error));
}

}  // namespace

UiRecorderHook::UiRecorderHook(DWORD threadId)
{
    const std::wstring path = BesideThisProgram(kUiRecorderDllName);
    recorder_.Reset(LoadLibraryW(path.c_str()));
    if (!recorder_) {
        ThrowSystemError("LoadLibrary " + ToUtf8(path));
    }
    // Through void*: a FARPROC is no HOOKPROC to the compiler, whatever it points at.
    const auto proc = reinterpret_cast<HOOKPROC>(
        reinterpret_cast<void*>(GetProcAddress(recorder_.Get(), kUiRecorderProcName)));
    if (!proc) {
        ThrowSystemError(std::string("GetProcAddress ") + kUiRecorderProcName);
    }
    hook_.Reset(SetWindowsHookExW(WH_CALLWNDPROCRET, proc, recorder_.Get(), threadId));
    if (!hook_) {
        ThrowSystemError("SetWindowsHookEx for thread " + std::to_string(threadId));
    }
}

}  // namespace zemko_e2e
