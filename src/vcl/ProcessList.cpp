#include "vcl/ProcessList.h"

#include "vcl/FileTime.h"

#include <tlhelp32.h>

#include <utility>

namespace {

// WaitForInputIdle asks for more than a process's limited query right; where that is refused,
// the limited one still tells its end.
UniqueKernelHandle OpenToWaitFor(DWORD id)
{
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, id);
    if (process == nullptr) {
        process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    }
    return UniqueKernelHandle(process);
}

}  // namespace

std::vector<TProcessEntry> RunningProcesses()
{
    std::vector<TProcessEntry> processes;
    const UniqueFileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) {
        return processes;
    }
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more;
         more = Process32NextW(snapshot.Get(), &entry)) {
        processes.push_back({entry.th32ProcessID, entry.th32ParentProcessID});
    }
    return processes;
}

UniqueKernelHandle DuplicateOwnHandle(HANDLE process)
{
    HANDLE duplicate = nullptr;
    const HANDLE self = GetCurrentProcess();
    if (!DuplicateHandle(self, process, self, &duplicate, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
        return {};
    }
    return UniqueKernelHandle(duplicate);
}

// The coarse clock, not the precise one: the system stamps a process's creation with it, so that
// a process made in the tick of a reading is never earlier than it.
std::uint64_t SystemTimeNow()
{
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return FileTimeUnits(now);
}

TProcessLife LifeOf(const UniqueKernelHandle& process)
{
    FILETIME created{};
    FILETIME ended{};
    FILETIME kernel{};
    FILETIME user{};
    if (!GetProcessTimes(process.Get(), &created, &ended, &kernel, &user)) {
        return {};
    }
    return {FileTimeUnits(created), FileTimeUnits(ended)};
}

std::vector<UniqueKernelHandle> ChildrenOf(DWORD parentId, const TProcessLife& life,
                                           const std::vector<TProcessEntry>& running)
{
    std::vector<UniqueKernelHandle> children;
    for (const TProcessEntry& process : running) {
        if (process.ParentId != parentId || process.Id == parentId) {
            continue;
        }
        UniqueKernelHandle child = OpenToWaitFor(process.Id);
        if (child && StartedDuringLifeOf(life, LifeOf(child).CreatedAt)) {
            children.push_back(std::move(child));
        }
    }
    return children;
}
