#include "vcl/ProcessList.h"

#include "vcl/FileTime.h"

#include <tlhelp32.h>
#include <winternl.h>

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

using QuerySystemInformationCall = NTSTATUS(WINAPI*)(SYSTEM_INFORMATION_CLASS, PVOID, ULONG, PULONG);

// ntdll is in every process; its call is looked up once.
QuerySystemInformationCall QuerySystemInformation()
{
    static const auto call = reinterpret_cast<QuerySystemInformationCall>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    return call;
}

// The list, in a buffer grown to the size the system asks for, with room for the processes that
// start between two calls.
std::vector<unsigned char> SystemProcessList()
{
    constexpr NTSTATUS lengthMismatch = static_cast<NTSTATUS>(0xC0000004L);
    const QuerySystemInformationCall query = QuerySystemInformation();
    std::vector<unsigned char> buffer(64 * 1024);
    for (int attempt = 0; query != nullptr && attempt < 4; ++attempt) {
        ULONG needed = 0;
        const NTSTATUS status =
            query(SystemProcessInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
        if (status >= 0) {
            return buffer;
        }
        if (status != lengthMismatch) {
            break;
        }
        buffer.resize(needed + 16 * 1024);
    }
    return {};
}

// The documented head of each entry, with the fields the headers keep as reserved: the times
// and the parent's id, in the layout every Windows since NT has.
struct ProcessInformationHead {
    ULONG NextEntryOffset;
    ULONG NumberOfThreads;
    LARGE_INTEGER WorkingSetPrivateSize;
    ULONG HardFaultCount;
    ULONG NumberOfThreadsHighWatermark;
    ULONGLONG CycleTime;
    LARGE_INTEGER CreateTime;
    LARGE_INTEGER UserTime;
    LARGE_INTEGER KernelTime;
    UNICODE_STRING ImageName;
    LONG BasePriority;
    HANDLE UniqueProcessId;
    HANDLE InheritedFromUniqueProcessId;
};

DWORD IdOf(HANDLE id)
{
    return static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(id));
}

}  // namespace

std::vector<TProcessSample> ProcessSamples()
{
    std::vector<TProcessSample> samples;
    const std::vector<unsigned char> list = SystemProcessList();
    for (std::size_t at = 0; at + sizeof(ProcessInformationHead) <= list.size();) {
        const auto* entry = reinterpret_cast<const ProcessInformationHead*>(list.data() + at);
        samples.push_back({IdOf(entry->UniqueProcessId), IdOf(entry->InheritedFromUniqueProcessId),
                           static_cast<std::uint64_t>(entry->CreateTime.QuadPart),
                           static_cast<std::uint64_t>(entry->UserTime.QuadPart + entry->KernelTime.QuadPart)});
        if (entry->NextEntryOffset == 0) {
            break;
        }
        at += entry->NextEntryOffset;
    }
    return samples;
}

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
