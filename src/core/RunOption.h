// The items of a run that begin with "/" and stand alone: the pause between two starts, pacing by
// readiness, and what applies to every entry: starting each program only once, waiting for the
// network, starting minimized, starting at a low priority.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

enum class TRunOptionKind {
    Interval,   // Milliseconds is the pause between two starts
    Readiness,  // Milliseconds is the longest wait for one program to be ready
    Once,       // no entry is started while its program runs already (see ParseRunItem)
    Network,    // Milliseconds is the longest the run waits for a network, once (see ParseRunItem)
    Minimized,  // every program starts minimized, without the focus
    LowPriority,  // every program runs below normal priority
};

struct TRunOption {
    TRunOptionKind Kind;
    std::uint32_t Milliseconds;
};

// The longest wait for one program when "/IDLE" names none.
inline constexpr std::uint32_t DefaultReadinessLimitMs = 60000;
// The longest wait for a network when "/NET" names none: the same.
inline constexpr std::uint32_t DefaultNetworkLimitMs = DefaultReadinessLimitMs;

// Reads the text after an item's "/".
//  - "IDLE" in any case, alone: pacing by readiness, waiting at most DefaultReadinessLimitMs;
//  - "IDLE:" and a number as StrToInt reads it: the same, waiting at most that many
//    milliseconds (the 32 bits as they stand, so "IDLE:-1" is the largest wait there is);
//  - anything else: an interval, read by StrToInt, its 32 bits as they stand.
// Throws EConvertError quoting the whole `text` when it is neither, as StrToInt does; so "IDLEX",
// "IDLE:" and "IDLE:abc" fail as any other text that is not a number. "ONCE" is read by
// ParseRunItem, which reads this first.
TRunOption ParseRunOption(std::string_view text);

// What a run's options ask for. Each option replaces the one of its kind given before it, so the
// last of each kind applies to the whole run, wherever it stands among the entries.
struct TRunPace {
    std::uint32_t IntervalMs = 1000;
    bool ByReadiness = false;
    std::uint32_t ReadinessLimitMs = DefaultReadinessLimitMs;
    bool Once = false;
    // Set by "/NET": the run waits at most this long for a network, before the first entry due
    // once none is seen.
    std::optional<std::uint32_t> NetworkLimitMs;
    bool Minimized = false;
    bool LowPriority = false;

    // Applies the option whose text after the "/" is `text`; throws as ParseRunOption does,
    // leaving the pace as it was.
    void Apply(std::string_view text);
    void Apply(const TRunOption& option);
};
