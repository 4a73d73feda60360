#include "driver/text.h"

#include <windows.h>

#include <algorithm>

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
