// Properties of StrToInt, on any bytes:
//  - it accepts exactly the texts that PlainStrToInt below accepts, a direct reading of the
//    grammar in IntConvert.h, and gives the same value;
//  - it raises nothing but EConvertError, and its message quotes the whole text as given;
//  - an accepted value converts back and forth: its decimal text, and its 32 bits as "$" and
//    eight hexadecimal digits, read back as the same value;
//  - spaces in front change nothing, and nothing may follow: a trailing blank or 'g' is refused.
#include "core/IntConvert.h"

#include "core/Exceptions.h"

#include "property.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr std::int64_t TwoTo31 = 2147483648;
constexpr std::int64_t TwoTo32 = 4294967296;

int PlainHexDigit(char c)
{
    const std::string_view digits = "0123456789abcdef";
    const std::string_view upperDigits = "0123456789ABCDEF";
    if (digits.find(c) != std::string_view::npos) return static_cast<int>(digits.find(c));
    if (upperDigits.find(c) != std::string_view::npos) return static_cast<int>(upperDigits.find(c));
    return -1;
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

std::optional<std::int32_t> PlainHex(std::string_view digits)
{
    if (digits.empty()) return std::nullopt;
    std::size_t significant = 0;
    std::int64_t value = 0;
    for (const char c : digits) {
        const int digit = PlainHexDigit(c);
        if (digit < 0) return std::nullopt;
        if (digit == 0 && significant == 0) continue;
        if (++significant > 8) return std::nullopt;
        value = value * 16 + digit;
    }
    return static_cast<std::int32_t>(value >= TwoTo31 ? value - TwoTo32 : value);
}

std::optional<std::int32_t> PlainDecimal(std::string_view text)
{
    const bool negative = StartsWith(text, "-");
    if (StartsWith(text, "-") || StartsWith(text, "+")) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::int64_t magnitude = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > TwoTo31) return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value >= TwoTo31) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> PlainStrToInt(std::string_view text)
{
    while (StartsWith(text, " "))
        text.remove_prefix(1);
    for (const std::string_view prefix : {"0x", "0X", "$", "x", "X"})
        if (StartsWith(text, prefix))
            return PlainHex(text.substr(prefix.size()));
    return PlainDecimal(text);
}

std::optional<std::int32_t> Converted(std::string_view text, std::string_view input)
{
    try {
        return StrToInt(text);
    } catch (const EConvertError& e) {
        Require(e.Message() == "'" + std::string(text) + "' n'est pas une valeur entière correcte",
                "the message quotes the whole text", input);
        return std::nullopt;
    }
}

std::string DollarHex(std::int32_t value)
{
    const char* const hex = "0123456789ABCDEF";
    const auto bits = static_cast<std::uint32_t>(value);
    std::string text = "$";
    for (int shift = 28; shift >= 0; shift -= 4)
        text += hex[bits >> shift & 0xF];
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> value = Converted(text, text);

    Require(value == PlainStrToInt(text), "same result as the plain reading of the grammar", text);
    Require(Converted(" " + std::string(text), text) == value, "a leading space changes nothing", text);
    if (!value) return 0;

    Require(Converted(std::to_string(*value), text) == value, "the decimal text reads back", text);
    Require(Converted(DollarHex(*value), text) == value, "the hexadecimal text reads back", text);
    Require(!Converted(std::string(text) + " ", text), "no blank may follow", text);
    Require(!Converted(std::string(text) + "g", text), "no letter may follow", text);
    return 0;
}
