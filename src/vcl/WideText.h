// The program's text, UTF-8, at the system's calls, which take and give UTF-16 (the ...W calls).
// Nothing goes through the ANSI calls: they convert with the system's code page, which turns
// characters outside it into "?" or into look-alikes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Ill-formed UTF-8 becomes U+FFFD, as does an unpaired surrogate the other way (see core/Utf.h).
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

// Text in the system's ANSI code page (a file written before editors wrote UTF-8), as UTF-8.
std::string FromAnsiCodePage(std::string_view text);

// UTF-8 text in the system's ANSI code page, for a file that is in it; none when a character of it
// has no place there. The code page's "best fit" look-alikes ("A" for "Ā", a plain quote for a
// full-width one) do not count as a place.
std::optional<std::string> ToAnsiCodePage(std::string_view utf8);
