// Which processes a program handed over to: a stub that starts the real program and ends, an
// update check, a game's launcher.
#pragma once

#include <cstdint>
#include <vector>

// When a process was created and when it ended, on the system's clock (any one unit).
struct TProcessLife {
    std::uint64_t CreatedAt = 0;
    std::uint64_t EndedAt = 0;
};

// Whether a process that names the ended process `parent` as its parent, created at
// `createdAt`, was started by it: created while it ran. Process ids are reused, so a process
// created before the parent, which had the id before it, or after it ended, which was given the
// id since, is not its child. The system's clock may stamp a child and its parent's start or end
// in the same tick, which counts as within.
bool StartedDuringLifeOf(const TProcessLife& parent, std::uint64_t createdAt);

// A running process as the system's list gives it: its id, its parent's, when it was created
// (the system's clock) and the processor time it has used so far (user and kernel, 100-ns units).
struct TProcessSample {
    std::uint32_t Id = 0;
    std::uint32_t ParentId = 0;
    std::uint64_t CreatedAt = 0;
    std::uint64_t ProcessorTime = 0;
};

// The processor time used so far by the processes `roots` and by every process of `running`
// that one of them started, or one of those in turn, as far as they still run: a child is a
// process that names its parent and was created after it (a reused id names an older process).
// A root that no longer runs counts for nothing.
std::uint64_t ProcessorTimeOfTree(const std::vector<std::uint32_t>& roots, const std::vector<TProcessSample>& running);
