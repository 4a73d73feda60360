// A program the driver started. Whatever happens in the test, the process does not outlive its
// owner: a process still running when the owner goes is terminated.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "driver/unique_handle.h"

namespace zemko_e2e {

struct EnvironmentSetting {
    std::wstring name;
    std::wstring value;
};

struct LaunchRequest {
    std::wstring program;  // full path
    std::wstring arguments;  // the command line after the quoted program path, as is
    std::wstring folder;  // its working directory
    std::vector<EnvironmentSetting> environment;  // set on top of the driver's own
    bool suspended = false;  // its main thread waits for Resume()
};

class LaunchedProcess {
public:
    // Throws std::runtime_error when CreateProcess fails.
    static LaunchedProcess Start(const LaunchRequest& request);

    // Movable so that Start can hand it out; not assignable, which would have to decide what
    // becomes of the process it held.
    LaunchedProcess(LaunchedProcess&&) = default;
    LaunchedProcess& operator=(LaunchedProcess&&) = delete;
    ~LaunchedProcess();

    DWORD Id() const { return id_; }
    DWORD MainThreadId() const { return mainThreadId_; }
    // Lets a process started suspended run. Throws std::runtime_error when it fails.
    void Resume() const;
    bool IsRunning() const;
    // True once the process has ended, false if it still runs after timeoutMs (longer on an
    // emulated machine: the limit only catches a hang).
    bool WaitForExit(DWORD timeoutMs) const;
    // Only once it has ended.
    std::optional<DWORD> ExitCode() const;
    // As the system recorded them, on the probes' clock.
    std::int64_t CreatedAtMs() const;
    std::optional<std::int64_t> ExitedAtMs() const;
    void Terminate();

private:
    explicit LaunchedProcess(const PROCESS_INFORMATION& started)
        : process_(started.hProcess)
        , mainThread_(started.hThread)
        , id_(started.dwProcessId)
        , mainThreadId_(started.dwThreadId)
    {
    }

    UniqueKernelHandle process_;
    UniqueKernelHandle mainThread_;
    DWORD id_ = 0;
    DWORD mainThreadId_ = 0;
};

}  // namespace zemko_e2e
