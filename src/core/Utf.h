// UTF-8 and UTF-16, the program's text inside and the system's at its calls.
#pragma once

#include <string>
#include <string_view>

// U+FFFD, which stands for whatever could not be read as a character.
inline constexpr char32_t ReplacementCharacter = 0xFFFD;

// True when text is well-formed UTF-8: no stray continuation byte, no sequence cut short, no
// overlong form, no surrogate (U+D800..U+DFFF) and nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

// Returns text with each ill-formed part replaced by U+FFFD: a byte that cannot start a
// sequence, or the longest start of a sequence that is then cut short or goes wrong (so "\xE2\x82"
// followed by "A" gives one U+FFFD and "A"). Well-formed text comes back unchanged.
std::string ValidUtf8(std::string_view text);

// Returns text as UTF-16; ill-formed parts become U+FFFD as in ValidUtf8.
std::u16string Utf8ToUtf16(std::string_view text);

// Returns text as UTF-8; each unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
