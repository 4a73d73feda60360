#include "driver/text.h"

#include <windows.h>

#include <algorithm>
#include <stdexcept>

namespace zemko_e2e {

std::wstring FromUtf8(std::string_view bytes)
{
    if (bytes.empty()) {
        return {};
    }
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(size, L'\0');
    MultiByteToWideChar(
        CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), size);
    return text;
}

std::string ToUtf8(std::wstring_view text)
{
    if (text.empty()) {
        return {};
    }
    const int size = WideCharToMultiByte(
        CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
        nullptr, nullptr);
    return bytes;
}

std::string InCodePage(std::wstring_view text, unsigned codePage)
{
    if (text.empty()) {
        return {};
    }
    BOOL lost = FALSE;
    const int length = static_cast<int>(text.size());
    const int size =
        WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, &lost);
    std::string bytes(size, '\0');
    WideCharToMultiByte(codePage, 0, text.data(), length, bytes.data(), size, nullptr, &lost);
    if (size == 0 || lost) {
        throw std::runtime_error("code page " + std::to_string(codePage) + " cannot hold " +
                                 ToUtf8(text));
    }
    return bytes;
}

std::string AsUtf16WithMark(std::wstring_view text, bool bigEndian)
{
    std::string bytes;
    for (const wchar_t unit : L"\uFEFF" + std::wstring(text)) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

namespace {

wchar_t AsciiUpper(wchar_t c)
{
    return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - 32) : c;
}

}  // namespace

std::wstring AsciiUpper(std::wstring_view text)
{
    std::wstring upper(text);
    std::transform(
        upper.begin(), upper.end(), upper.begin(), [](wchar_t c) { return AsciiUpper(c); });
    return upper;
}

bool EqualsIgnoringAsciiCase(std::wstring_view left, std::wstring_view right)
{
    return AsciiUpper(left) == AsciiUpper(right);
}

}  // namespace zemko_e2e
