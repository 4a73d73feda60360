// The system's list of running processes, and which of them another process started.
#pragma once

#include "core/HandOver.h"
#include "vcl/Handle.h"

#include <windows.h>

#include <cstdint>
#include <vector>

struct TProcessEntry {
    DWORD Id;
    DWORD ParentId;
};

// The processes running now, each with the id of the process that started it; empty where the
// system does not answer.
std::vector<TProcessEntry> RunningProcesses();

// The processes running now, each with its parent, its creation time and the processor time it
// has used, from the system's process list (NtQuerySystemInformation), which gives another
// process's times under Wine too, where GetProcessTimes reads none of its user time; empty where
// the system does not answer.
std::vector<TProcessSample> ProcessSamples();

// Another handle to the same process, this process's own; empty where the system refuses one.
UniqueKernelHandle DuplicateOwnHandle(HANDLE process);

// The system's clock, as process creation times read it.
std::uint64_t SystemTimeNow();

// When `process` was created and, if it has, ended; zero where the system does not answer.
TProcessLife LifeOf(const UniqueKernelHandle& process);

// The processes of `running` that the process `parentId` started from `life.CreatedAt` to
// `life.EndedAt`, each opened so that it cannot be taken for another process given its id later.
std::vector<UniqueKernelHandle> ChildrenOf(DWORD parentId, const TProcessLife& life,
                                           const std::vector<TProcessEntry>& running);
