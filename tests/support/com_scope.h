// A COM apartment for the calling thread, joined as Zemko joins one before it asks the shell.
#pragma once

#include <windows.h>
#include <objbase.h>

namespace zemko_test {

// The apartment while the object lives; a thread that already has one keeps it.
class ComScope {
public:
    ComScope() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))
    {
    }
    // Every successful CoInitializeEx, S_FALSE included, takes one CoUninitialize.
    ~ComScope()
    {
        if (SUCCEEDED(result_)) {
            CoUninitialize();
        }
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    HRESULT result_;
};

}  // namespace zemko_test
