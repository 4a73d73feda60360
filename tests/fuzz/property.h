// What a fuzz target does when one of its properties fails on an input.
#pragma once

#include <string_view>

// Prints which property failed and the input, escaped, then aborts: libFuzzer takes the abort
// for a crash and keeps the input that caused it.
[[noreturn]] void PropertyFailed(std::string_view property, std::string_view input);

inline void Require(bool holds, std::string_view property, std::string_view input)
{
    if (!holds)
        PropertyFailed(property, input);
}
