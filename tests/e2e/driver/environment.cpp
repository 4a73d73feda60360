#include "driver/environment.h"

#include <windows.h>

namespace zemko_e2e {

std::wstring EnvironmentVariable(const wchar_t* name)
{
    std::wstring value(64, L'\0');
    for (;;) {
        const DWORD needed =
            GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
        if (needed == 0) {
            return {};
        }
        if (needed < value.size()) {
            value.resize(needed);
            return value;
        }
        value.resize(needed);
    }
}

}  // namespace zemko_e2e
