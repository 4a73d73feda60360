#include "rounds.h"

#include <cstdio>

namespace zemko_bench {

void Progress(const char* what, std::size_t round, std::size_t rounds)
{
    std::printf("  %s: round %zu of %zu\n", what, round, rounds);
    std::fflush(stdout);
}

}  // namespace zemko_bench
