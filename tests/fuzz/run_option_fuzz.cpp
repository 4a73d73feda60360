// Properties of ParseRunOption, on any bytes:
//  - it raises nothing but EConvertError, and its message quotes the whole text as given;
//  - it paces by readiness exactly when the text is "IDLE" in any case, alone or followed by ":"
//    and a number, the limit being that number's 32 bits (60,000 when none is given);
//  - any other text it takes is an interval, the same that StrToInt reads from it.
#include "core/RunOption.h"

#include "core/Exceptions.h"
#include "core/IntConvert.h"

#include "property.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

bool IsIdleWord(std::string_view text)
{
    if (text.size() < 4) return false;
    for (std::size_t i = 0; i < 4; ++i) {
        if (std::toupper(static_cast<unsigned char>(text[i])) != "IDLE"[i]) return false;
    }
    return true;
}

// The limit a readiness option names, read straight from the rule.
std::optional<std::uint32_t> PlainReadinessLimit(std::string_view text)
{
    if (!IsIdleWord(text)) return std::nullopt;
    const std::string_view rest = text.substr(4);
    if (rest.empty()) return DefaultReadinessLimitMs;
    if (rest[0] != ':') return std::nullopt;
    const std::optional<std::int32_t> limit = TryStrToInt(rest.substr(1));
    if (!limit) return std::nullopt;
    return static_cast<std::uint32_t>(*limit);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::uint32_t> limit = PlainReadinessLimit(text);
    const std::optional<std::int32_t> interval = TryStrToInt(text);
    try {
        const TRunOption option = ParseRunOption(text);
        if (limit) {
            Require(option.Kind == TRunOptionKind::Readiness, "IDLE paces by readiness", text);
            Require(option.Milliseconds == *limit, "the limit is the number after IDLE:", text);
        } else {
            Require(option.Kind == TRunOptionKind::Interval, "any other option is an interval", text);
            Require(interval && option.Milliseconds == static_cast<std::uint32_t>(*interval),
                    "the interval is StrToInt's", text);
        }
    } catch (const EConvertError& e) {
        Require(!limit && !interval, "only a text that is neither fails", text);
        Require(e.Message() == "'" + std::string(text) + "' n'est pas une valeur entière correcte",
                "the message quotes the whole text", text);
    }
    return 0;
}
