#include "vcl/WideText.h"

#include "core/Utf.h"

#include <windows.h>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

std::wstring Widen(std::string_view utf8)
{
    const std::u16string utf16 = Utf8ToUtf16(utf8);
    return std::wstring(utf16.begin(), utf16.end());
}

std::string Narrow(std::wstring_view utf16)
{
    return Utf16ToUtf8(std::u16string(utf16.begin(), utf16.end()));
}

std::string FromAnsiCodePage(std::string_view text)
{
    if (text.empty()) {
        return {};
    }
    const int length = static_cast<int>(text.size());
    const int size = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), length, wide.data(), size);
    return Narrow(wide);
}

// Where the ANSI code page is UTF-8 (a choice of Windows 10's), every character has a place, and
// WideCharToMultiByte takes neither the flag nor the question about the default character.
std::optional<std::string> ToAnsiCodePage(std::string_view utf8)
{
    const std::wstring wide = Widen(utf8);
    if (wide.empty() || GetACP() == CP_UTF8) {
        return Narrow(wide);
    }
    const int length = static_cast<int>(wide.size());
    BOOL usedDefault = FALSE;
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), length, nullptr, 0,
                                         nullptr, &usedDefault);
    if (size == 0 || usedDefault) {
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), length, text.data(), size, nullptr,
                            nullptr) != size) {
        return std::nullopt;
    }
    return text;
}
