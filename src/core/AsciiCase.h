// Case conversion of single-byte text that touches ASCII letters only:
// accented letters and every other byte pass through unchanged, whatever the
// current locale.
#pragma once

#include <string>
#include <string_view>

// Returns text with 'a'..'z' replaced by 'A'..'Z'.
std::string UpperCase(std::string_view text);

// Returns text with 'A'..'Z' replaced by 'a'..'z'.
std::string LowerCase(std::string_view text);
