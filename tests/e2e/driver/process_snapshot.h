// The processes running in the prefix, as CreateToolhelp32Snapshot lists them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace zemko_e2e {

struct ProcessEntry {
    DWORD id = 0;
    DWORD parentId = 0;
    std::wstring exeName;  // the file name, without its folder
};

// Throws std::runtime_error when no snapshot can be taken.
std::vector<ProcessEntry> RunningProcesses();

// The processes of `now` that are not in `before` and descend from the process `rootId` (its
// children, theirs, and so on). Other programs share the prefix, tests run side by side among
// them: only descent ties a new process to a run.
std::vector<ProcessEntry> NewDescendantsOf(DWORD rootId, const std::vector<ProcessEntry>& before,
    const std::vector<ProcessEntry>& now);

// Ends the process and waits for it to be gone; false when it could not be ended.
bool EndProcess(DWORD id);

}  // namespace zemko_e2e
