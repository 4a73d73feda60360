// Whether the tests run on an emulated machine: the emulated PC that runs the 32-bit build where
// the kernel runs no 32-bit code (scripts/vm32), whose init sets ZEMKO_EMULATED=1 for every
// program, Wine's included. There every process start costs seconds.
#pragma once

#include <cstdlib>
#include <cstring>
#include <limits>

namespace zemko_test {

inline bool MachineIsEmulated()
{
    static const bool emulated = [] {
        const char* value = std::getenv("ZEMKO_EMULATED");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return emulated;
}

// How much longer a limit that exists only to catch a hang is on an emulated machine, where a
// program starts some thirty times slower than on the machine that emulates it.
inline constexpr unsigned kEmulationSlowdown = 10;

// A limit in milliseconds that only catches a hang, as it applies here; one that means "forever"
// (INFINITE, the largest value) stays so.
template <typename Milliseconds>
Milliseconds HangTimeout(Milliseconds realMachine)
{
    constexpr Milliseconds kLongest = std::numeric_limits<Milliseconds>::max();
    if (!MachineIsEmulated()) {
        return realMachine;
    }
    return realMachine > kLongest / kEmulationSlowdown ? kLongest : realMachine * kEmulationSlowdown;
}

}  // namespace zemko_test
