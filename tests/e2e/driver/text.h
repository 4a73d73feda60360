// Text helpers for the driver: the driver works in UTF-16, files and the probe log are UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace zemko_e2e {

std::wstring FromUtf8(std::string_view bytes);
std::string ToUtf8(std::wstring_view text);

// The bytes an editor saves for text: in a Windows code page (1252, 932...), which must hold every
// character, or as UTF-16 behind its byte-order mark.
std::string InCodePage(std::wstring_view text, unsigned codePage);
std::string AsUtf16WithMark(std::wstring_view text, bool bigEndian);

// Upper-cases a-z only, as Zemko does with its entries; other characters are left alone.
std::wstring AsciiUpper(std::wstring_view text);

// Compares ignoring the case of a-z only.
bool EqualsIgnoringAsciiCase(std::wstring_view left, std::wstring_view right);

}  // namespace zemko_e2e
