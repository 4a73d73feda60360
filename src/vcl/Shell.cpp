#include "vcl/Shell.h"

#include <objbase.h>

namespace {

// A call of a system DLL, which the DLL keeps for the rest of the process: pinned, it cannot be
// unloaded under the shell's own threads. Null, with the error code in `error`, when either
// cannot be found.
template <typename Call>
Call FindCall(const wchar_t* dll, const char* name, DWORD& error)
{
    HMODULE module = nullptr;
    if (LoadLibraryW(dll) == nullptr ||
        !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN, dll, &module)) {
        error = GetLastError();
        return nullptr;
    }
    const FARPROC call = GetProcAddress(module, name);
    if (call == nullptr) {
        error = GetLastError();
    }
    return reinterpret_cast<Call>(reinterpret_cast<void*>(call));
}

using InitializeCall = HRESULT(WINAPI*)(void*, DWORD);

}  // namespace

std::unique_ptr<TShell> TShell::instance_;

const TShell& TShell::Get()
{
    if (!instance_) {
        instance_.reset(new TShell);
    }
    return *instance_;
}

// Without OLE1 DDE, the shell cannot end up waiting on a DDE conversation with the program it
// opens a document in. When COM cannot be set up the shell goes on without it, and opens what
// it can.
TShell::TShell()
{
    DWORD comError = 0;
    const auto initialize = FindCall<InitializeCall>(L"ole32.dll", "CoInitializeEx", comError);
    const auto uninitialize = FindCall<UninitializeCall>(L"ole32.dll", "CoUninitialize", comError);
    if (initialize != nullptr && uninitialize != nullptr &&
        SUCCEEDED(initialize(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {
        leaveApartment_ = uninitialize;
    }
    execute_ = FindCall<ExecuteCall>(L"shell32.dll", "ShellExecuteExW", loadError_);
}

// Every successful CoInitializeEx, S_FALSE included, takes one CoUninitialize.
TShell::~TShell()
{
    if (leaveApartment_ != nullptr) {
        leaveApartment_();
    }
}

bool TShell::Execute(SHELLEXECUTEINFOW& request) const
{
    if (execute_ == nullptr) {
        SetLastError(loadError_);
        return false;
    }
    return execute_(&request) != FALSE;
}
