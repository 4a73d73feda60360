#include "driver/launched_process.h"

#include <cwchar>
#include <stdexcept>
#include <string_view>

#include "driver/clock.h"
#include "driver/text.h"
#include "emulation.h"

namespace zemko_e2e {

namespace {

std::wstring VariableName(std::wstring_view entry)
{
    // "=C:=C:\x" entries keep the drives' folders; their name starts after the first "=".
    const auto equals = entry.find(L'=', 1);
    return std::wstring(entry.substr(0, equals));
}

bool IsOverridden(std::wstring_view entry, const std::vector<EnvironmentSetting>& overrides)
{
    const std::wstring name = VariableName(entry);
    for (const EnvironmentSetting& variable : overrides) {
        if (EqualsIgnoringAsciiCase(name, variable.name)) {
            return true;
        }
    }
    return false;
}

// The driver's own environment block with `overrides` replacing or adding variables.
std::wstring EnvironmentBlock(const std::vector<EnvironmentSetting>& overrides)
{
    std::wstring block;
    wchar_t* const own = GetEnvironmentStringsW();
    for (const wchar_t* entry = own; entry && *entry; entry += std::wcslen(entry) + 1) {
        if (!IsOverridden(entry, overrides)) {
            block.append(entry).push_back(L'\0');
        }
    }
    if (own) {
        FreeEnvironmentStringsW(own);
    }
    for (const EnvironmentSetting& variable : overrides) {
        block.append(variable.name).append(L"=").append(variable.value).push_back(L'\0');
    }
    block.push_back(L'\0');
    return block;
}

std::wstring CommandLine(const LaunchRequest& request)
{
    std::wstring line = L"\"" + request.program + L"\"";
    if (!request.arguments.empty()) {
        line += L" " + request.arguments;
    }
    return line;
}

struct Times {
    std::int64_t createdMs;
    std::int64_t exitedMs;
};

Times TimesOf(HANDLE process)
{
    FILETIME created = {}, exited = {}, kernel = {}, user = {};
    GetProcessTimes(process, &created, &exited, &kernel, &user);
    return Times{MsFromFileTime(created), MsFromFileTime(exited)};
}

}  // namespace

LaunchedProcess LaunchedProcess::Start(const LaunchRequest& request)
{
    std::wstring commandLine = CommandLine(request);
    std::wstring environment = EnvironmentBlock(request.environment);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started = {};
    if (!CreateProcessW(request.program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
            CREATE_UNICODE_ENVIRONMENT | (request.suspended ? CREATE_SUSPENDED : 0),
            environment.data(), request.folder.c_str(), &startup,
            &started)) {
        const DWORD error = GetLastError();
        throw std::runtime_error(
            "CreateProcess " + ToUtf8(commandLine) + " failed, error " + std::to_string(error));
    }
    return LaunchedProcess(started);
}

void LaunchedProcess::Resume() const
{
    if (ResumeThread(mainThread_.Get()) == static_cast<DWORD>(-1)) {
        const DWORD error = GetLastError();
        throw std::runtime_error("ResumeThread failed, error " + std::to_string(error));
    }
}

LaunchedProcess::~LaunchedProcess()
{
    Terminate();
}

bool LaunchedProcess::IsRunning() const
{
    return process_ && !WaitForExit(0);
}

bool LaunchedProcess::WaitForExit(DWORD timeoutMs) const
{
    return WaitForSingleObject(process_.Get(), zemko_test::HangTimeout(timeoutMs)) == WAIT_OBJECT_0;
}

std::optional<DWORD> LaunchedProcess::ExitCode() const
{
    if (!process_ || IsRunning()) {
        return std::nullopt;
    }
    DWORD code = 0;
    if (!GetExitCodeProcess(process_.Get(), &code)) {
        return std::nullopt;
    }
    return code;
}

std::int64_t LaunchedProcess::CreatedAtMs() const
{
    return TimesOf(process_.Get()).createdMs;
}

std::optional<std::int64_t> LaunchedProcess::ExitedAtMs() const
{
    if (!process_ || IsRunning()) {
        return std::nullopt;
    }
    return TimesOf(process_.Get()).exitedMs;
}

void LaunchedProcess::Terminate()
{
    if (IsRunning()) {
        TerminateProcess(process_.Get(), 1);
        WaitForExit(5000);
    }
}

}  // namespace zemko_e2e
