// Conversion of text typed by the user (e.g. a pause length) to a number.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Converts text to a signed 32-bit integer.
//
// Accepted: leading spaces (0x20 only), then either
//  - an optional '+' or '-' and one or more decimal digits, the value within
//    -2147483648..2147483647 ("010" is ten), or
//  - one of the prefixes "$", "x", "X", "0x", "0X" (no sign before it) and
//    one or more hexadecimal digits of either case, at most eight of them
//    after any leading zeros; the 32 bits are taken as they stand, so
//    "$FFFFFFFF" is -1.
// Nothing may follow the digits.
//
// Throws EConvertError otherwise; its message quotes the whole input as
// given, which is what the user sees in the error box.
std::int32_t StrToInt(std::string_view text);

// The same conversion, with no value instead of the exception.
std::optional<std::int32_t> TryStrToInt(std::string_view text);

// A number of milliseconds as the run's options write it: the text read as StrToInt reads it,
// its 32 bits as they stand, so that "-1" and "$FFFFFFFF" are the longest time there is; no
// value where StrToInt would throw.
std::optional<std::uint32_t> TryMilliseconds(std::string_view text);
