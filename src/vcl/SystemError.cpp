#include "vcl/SystemError.h"

#include "vcl/WideText.h"

#include <windows.h>

#include <memory>
#include <string_view>

namespace {

// Owns a text that FormatMessageW allocated.
struct LocalMemoryRelease {
    void operator()(wchar_t* memory) const { LocalFree(memory); }
};

// An HRESULT has its top bit set when it is a failure: in hexadecimal, as the SDK writes them.
std::string ErrorCodeText(unsigned long code)
{
    if ((code & 0x80000000ul) == 0) {
        return std::to_string(code);
    }
    std::string hex = "0x";
    for (int shift = 28; shift >= 0; shift -= 4) {
        hex += "0123456789ABCDEF"[(code >> shift) & 0xF];
    }
    return hex;
}

}  // namespace

std::string SystemErrorText(unsigned long code)
{
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    const std::unique_ptr<wchar_t, LocalMemoryRelease> owned(buffer);
    std::wstring_view text(buffer, length);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) {
        text.remove_suffix(1);
    }
    return Narrow(text);
}

EInOutError SystemCallError(const std::string& what, unsigned long code)
{
    const std::string text = SystemErrorText(code);
    const std::string error = "(error " + ErrorCodeText(code) + ")";
    const std::string message = text.empty() ? what + " " + error : what + ": " + text + " " + error;
    return EInOutError(static_cast<int>(code), message);
}
