#include "vcl/Shell.h"

#include "vcl/DllSearch.h"
#include "vcl/WideText.h"

#include <objbase.h>
#include <shlobj.h>

namespace {

// A DLL of the system folder, kept for the rest of the process: pinned, it cannot be unloaded
// under the shell's own threads. Null, with the error code in `error`, when it cannot be loaded.
HMODULE PinnedSystemDll(const wchar_t* dll, DWORD& error)
{
    HMODULE module = nullptr;
    if (LoadSystemDll(dll) == nullptr ||
        !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN, dll, &module)) {
        error = GetLastError();
        return nullptr;
    }
    return module;
}

// A call of a loaded DLL; null, with the error code in `error`, when the DLL or the call is
// missing.
template <typename Call>
Call FindCall(HMODULE module, const char* name, DWORD& error)
{
    if (module == nullptr) {
        return nullptr;
    }
    const FARPROC call = GetProcAddress(module, name);
    if (call == nullptr) {
        error = GetLastError();
    }
    return reinterpret_cast<Call>(reinterpret_cast<void*>(call));
}

using InitializeCall = HRESULT(WINAPI*)(void*, DWORD);

// Gives back memory that a COM call allocated, through ole32's CoTaskMemFree.
struct TaskMemoryRelease {
    void(WINAPI* freeTaskMemory)(void*);
    void operator()(wchar_t* memory) const { freeTaskMemory(memory); }
};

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
    const HMODULE ole32 = PinnedSystemDll(L"ole32.dll", comError_);
    const auto initialize = FindCall<InitializeCall>(ole32, "CoInitializeEx", comError_);
    const auto uninitialize = FindCall<UninitializeCall>(ole32, "CoUninitialize", comError_);
    freeTaskMemory_ = FindCall<FreeTaskMemoryCall>(ole32, "CoTaskMemFree", comError_);
    createInstance_ = FindCall<CreateInstanceCall>(ole32, "CoCreateInstance", comError_);
    if (initialize != nullptr && uninitialize != nullptr &&
        SUCCEEDED(initialize(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {
        leaveApartment_ = uninitialize;
    }
    const HMODULE shell32 = PinnedSystemDll(L"shell32.dll", loadError_);
    knownFolderPath_ = FindCall<KnownFolderPathCall>(shell32, "SHGetKnownFolderPath", loadError_);
    // Last, so that the error Execute reports is its own call's.
    execute_ = FindCall<ExecuteCall>(shell32, "ShellExecuteExW", loadError_);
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

HRESULT TShell::CreateInstance(REFCLSID classId, REFIID interfaceId, void** object) const
{
    if (createInstance_ == nullptr) {
        return comError_ != 0 ? HRESULT_FROM_WIN32(comError_) : E_FAIL;
    }
    return createInstance_(classId, nullptr, CLSCTX_INPROC_SERVER, interfaceId, object);
}

// The path is the caller's to free, whether the call succeeds or not.
std::optional<std::string> TShell::KnownFolderPath(REFKNOWNFOLDERID folder) const
{
    if (knownFolderPath_ == nullptr || freeTaskMemory_ == nullptr) {
        return std::nullopt;
    }
    wchar_t* path = nullptr;
    const HRESULT result = knownFolderPath_(folder, KF_FLAG_DONT_VERIFY, nullptr, &path);
    const std::unique_ptr<wchar_t, TaskMemoryRelease> owned(path, TaskMemoryRelease{freeTaskMemory_});
    if (FAILED(result) || path == nullptr) {
        return std::nullopt;
    }
    return Narrow(path);
}
