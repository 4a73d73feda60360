#include "core/IntConvert.h"

#include "core/Exceptions.h"

#include <limits>
#include <optional>
#include <string>

namespace {

using Int32Limits = std::numeric_limits<std::int32_t>;

constexpr std::uint32_t MaxPositiveMagnitude = 2147483647u;
constexpr std::uint32_t MaxNegativeMagnitude = 2147483648u;
constexpr std::size_t MaxSignificantHexDigits = 8;

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

std::optional<std::uint32_t> HexDigitValue(char c)
{
    if (c >= '0' && c <= '9') return static_cast<std::uint32_t>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<std::uint32_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<std::uint32_t>(c - 'A' + 10);
    return std::nullopt;
}

std::string_view WithoutLeadingSpaces(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// Length of the hexadecimal prefix that starts text, 0 when there is none.
// "0" alone, or followed by anything but x/X, is an ordinary decimal digit.
std::size_t HexPrefixLength(std::string_view text)
{
    if (text.empty()) return 0;
    if (text[0] == '$' || text[0] == 'x' || text[0] == 'X') return 1;
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) return 2;
    return 0;
}

// Reinterprets the bits as two's complement without relying on how the
// compiler converts out-of-range unsigned values.
std::int32_t FromBits(std::uint32_t bits)
{
    if (bits <= MaxPositiveMagnitude) return static_cast<std::int32_t>(bits);
    return static_cast<std::int32_t>(bits - MaxNegativeMagnitude) + Int32Limits::min();
}

std::optional<std::int32_t> ParseHexDigits(std::string_view digits)
{
    if (digits.empty()) return std::nullopt;
    const std::size_t firstSignificant = digits.find_first_not_of('0');
    const std::string_view significant =
        firstSignificant == std::string_view::npos ? std::string_view() : digits.substr(firstSignificant);
    if (significant.size() > MaxSignificantHexDigits) return std::nullopt;

    std::uint32_t bits = 0;
    for (char c : significant) {
        const std::optional<std::uint32_t> value = HexDigitValue(c);
        if (!value) return std::nullopt;
        bits = bits << 4 | *value;
    }
    return FromBits(bits);
}

std::optional<std::int32_t> ParseSignedDecimal(std::string_view text)
{
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;

    const std::uint32_t limit = negative ? MaxNegativeMagnitude : MaxPositiveMagnitude;
    std::uint32_t magnitude = 0;
    for (char c : text) {
        if (!IsDecimalDigit(c)) return std::nullopt;
        const auto digit = static_cast<std::uint32_t>(c - '0');
        if (magnitude > (limit - digit) / 10) return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    if (!negative) return static_cast<std::int32_t>(magnitude);
    return magnitude == MaxNegativeMagnitude ? Int32Limits::min()
                                             : -static_cast<std::int32_t>(magnitude);
}

std::optional<std::int32_t> ParseNumber(std::string_view text)
{
    const std::size_t prefix = HexPrefixLength(text);
    if (prefix > 0) return ParseHexDigits(text.substr(prefix));
    return ParseSignedDecimal(text);
}

}  // namespace

std::optional<std::int32_t> TryStrToInt(std::string_view text)
{
    return ParseNumber(WithoutLeadingSpaces(text));
}

std::int32_t StrToInt(std::string_view text)
{
    const std::optional<std::int32_t> value = TryStrToInt(text);
    if (!value)
        throw EConvertError("'" + std::string(text) + "' n'est pas une valeur entière correcte");
    return *value;
}

std::optional<std::uint32_t> TryMilliseconds(std::string_view text)
{
    const std::optional<std::int32_t> value = TryStrToInt(text);
    if (!value)
        return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}
