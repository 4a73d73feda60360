// The logon storms' figures (--only storm): every round runs each storm in turn through Zemko,
// programs that sleep while they get ready on a quiet machine and on a busy one, programs that
// compute, and the quiet storm with one program started through a stub.
#pragma once

#include "figures.h"
#include "page.h"
#include "rounds.h"

#include <string>

namespace zemko_bench {

// The bench's programs that the storms are made of.
struct StormPrograms {
    std::wstring target;          // the logon storm's program, copied once per readiness time
    std::wstring stub;            // the stub that starts one of them
    std::wstring backgroundLoad;  // keeps every processor a share busy
};

// Runs the storms through `zemko` for scale.stormRounds rounds, their programs copied into
// `folder` and each run made in the next of `runs`. Adds their rows to `page`, and to its data
// each storm's plot: storm*.dat, a panel per case of bars from each program's start to its
// ready, and storm*-processors.dat, the processors' busy share in the same runs. Throws
// std::runtime_error when a run fails.
void RunLogonStorms(const std::wstring& zemko, const StormPrograms& programs, const std::wstring& folder,
                    const Scale& scale, RunFolders& runs, Page& page);

}  // namespace zemko_bench
