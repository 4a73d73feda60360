// Case conversion that touches ASCII letters only: accented letters and every
// other byte pass through unchanged, whatever the current locale. On UTF-8
// text this changes no other character, since every byte of a non-ASCII
// character is 0x80 or above.
#pragma once

#include <string>
#include <string_view>

// Returns text with 'a'..'z' replaced by 'A'..'Z'.
std::string UpperCase(std::string_view text);

// Returns text with 'A'..'Z' replaced by 'a'..'z'.
std::string LowerCase(std::string_view text);
