#include "driver/process_snapshot.h"

#include <tlhelp32.h>

#include <algorithm>
#include <set>
#include <stdexcept>

#include "driver/unique_handle.h"
#include "emulation.h"

namespace zemko_e2e {

namespace {

bool Contains(const std::vector<ProcessEntry>& processes, const ProcessEntry& wanted)
{
    return std::any_of(processes.begin(), processes.end(), [&](const ProcessEntry& process) {
        return process.id == wanted.id && process.exeName == wanted.exeName;
    });
}

}  // namespace

std::vector<ProcessEntry> RunningProcesses()
{
    const UniqueSnapshotHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) {
        throw std::runtime_error(
            "CreateToolhelp32Snapshot failed, error " + std::to_string(GetLastError()));
    }
    std::vector<ProcessEntry> processes;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more;
         more = Process32NextW(snapshot.Get(), &entry)) {
        processes.push_back(ProcessEntry{entry.th32ProcessID, entry.th32ParentProcessID,
            entry.szExeFile});
    }
    return processes;
}

std::vector<ProcessEntry> NewDescendantsOf(DWORD rootId, const std::vector<ProcessEntry>& before,
    const std::vector<ProcessEntry>& now)
{
    std::set<DWORD> family{rootId};
    std::vector<ProcessEntry> descendants;
    // A child may be listed before its parent: go round until no new member turns up.
    for (bool grew = true; grew;) {
        grew = false;
        for (const ProcessEntry& process : now) {
            if (family.count(process.parentId) && !family.count(process.id) &&
                !Contains(before, process)) {
                family.insert(process.id);
                descendants.push_back(process);
                grew = true;
            }
        }
    }
    return descendants;
}

bool EndProcess(DWORD id)
{
    const UniqueKernelHandle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id));
    if (!process) {
        return false;
    }
    TerminateProcess(process.Get(), 1);
    return WaitForSingleObject(process.Get(), zemko_test::HangTimeout<DWORD>(5000)) == WAIT_OBJECT_0;
}

}  // namespace zemko_e2e
