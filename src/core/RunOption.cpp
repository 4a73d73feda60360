#include "core/RunOption.h"

#include "core/AsciiCase.h"
#include "core/IntConvert.h"

#include <optional>

namespace {

constexpr std::string_view ReadinessWord = "IDLE";

// The limit that the text after "IDLE" names, if it is one of the two forms that name one.
std::optional<std::uint32_t> ReadinessLimit(std::string_view rest)
{
    if (rest.empty()) {
        return DefaultReadinessLimitMs;
    }
    if (rest.front() != ':') {
        return std::nullopt;
    }
    return TryMilliseconds(rest.substr(1));
}

bool StartsWithReadinessWord(std::string_view text)
{
    return text.size() >= ReadinessWord.size() &&
           UpperCase(text.substr(0, ReadinessWord.size())) == ReadinessWord;
}

}  // namespace

TRunOption ParseRunOption(std::string_view text)
{
    if (StartsWithReadinessWord(text)) {
        if (const std::optional<std::uint32_t> limit = ReadinessLimit(text.substr(ReadinessWord.size()))) {
            return {TRunOptionKind::Readiness, *limit};
        }
    }
    return {TRunOptionKind::Interval, static_cast<std::uint32_t>(StrToInt(text))};
}

void TRunPace::Apply(std::string_view text)
{
    Apply(ParseRunOption(text));
}

void TRunPace::Apply(const TRunOption& option)
{
    switch (option.Kind) {
    case TRunOptionKind::Interval:
        IntervalMs = option.Milliseconds;
        break;
    case TRunOptionKind::Readiness:
        ByReadiness = true;
        ReadinessLimitMs = option.Milliseconds;
        break;
    case TRunOptionKind::Once:
        Once = true;
        break;
    case TRunOptionKind::Network:
        NetworkLimitMs = option.Milliseconds;
        break;
    case TRunOptionKind::Minimized:
        Minimized = true;
        break;
    case TRunOptionKind::LowPriority:
        LowPriority = true;
        break;
    }
}
