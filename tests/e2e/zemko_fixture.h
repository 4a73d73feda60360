// The fixture of the end-to-end tests: a scratch folder per test, probes copied into it, and
// Zemko.exe started there with the probes' log named in its environment. What each run showed
// is recorded in a folder of the test's own, apart from the scratch folder, whose files are
// Zemko's to write. A Zemko still running when the test ends is terminated before the folders
// are removed.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/probe_log_reader.h"
#include "driver/scratch_folder.h"
#include "driver/zemko_run.h"

namespace zemko_e2e {

// Generous bounds for things that take a moment under Wine: a window showing, a program ending.
constexpr DWORD kAppearMs = 10000;
constexpr DWORD kEndMs = 10000;

// The launcher of this build, as it ships, and the title its file name gives it.
#ifdef _WIN64
inline constexpr std::wstring_view kZemkoFileName = L"Zemko64.exe";
inline constexpr std::wstring_view kZemkoTitle = L"Zemko64";
#else
inline constexpr std::wstring_view kZemkoFileName = L"Zemko.exe";
inline constexpr std::wstring_view kZemkoTitle = L"Zemko";
#endif

// The list lines Zemko writes for an entry it could not start.
inline std::wstring NonExistsLine(std::wstring_view entry)
{
    return std::wstring(entry) + L" Non exists";
}
inline std::wstring StartFailedLine(std::wstring_view entry, unsigned error)
{
    return std::wstring(entry) + L" Start failed (error " + std::to_wstring(error) + L")";
}

// Where a run's items, its entries and options, come from.
enum class ItemSource { CommandLine, ConfigFile };

class ZemkoTest : public ::testing::Test {
protected:
    void SetUp() override;

    const ScratchFolder& Scratch() const { return scratch_; }
    // Absolute path of something in the scratch folder.
    std::wstring PathOf(std::wstring_view relative) const { return scratch_.PathOf(relative); }

    // Copies the probe to `relative` (e.g. L"a\\probe.exe"), making its folders.
    void AddProbe(std::wstring_view relative) const;
    void AddFolder(std::wstring_view relative) const { scratch_.MakeFolder(relative); }
    void AddFile(std::wstring_view relative, std::string_view bytes) const;
    // Zemko.CFG in the scratch folder, written byte for byte.
    void WriteConfig(std::string_view bytes) const { AddFile(L"Zemko.CFG", bytes); }

    // Sets a variable in the environment of every later run, on top of the probes' log.
    void SetEnvironment(std::wstring name, std::wstring value)
    {
        environment_.push_back({std::move(name), std::move(value)});
    }

    // Starts Zemko.exe from the build folder in the scratch folder; `arguments` is the command
    // line after the program's path, as is.
    ZemkoRun& Launch(std::wstring_view arguments = L"");
    // Starts Zemko with `items`, UTF-8: as its command line, or as the bytes of Zemko.CFG and no
    // arguments.
    ZemkoRun& LaunchWithItems(ItemSource source, std::string_view items);
    // Starts a copy of Zemko.exe made in the scratch folder under another file name.
    ZemkoRun& LaunchCopyNamed(std::wstring_view fileName, std::wstring_view arguments = L"");
    ZemkoRun& Run() { return *run_; }
    // The program Launch starts, and the log that every probe started by a run appends to.
    const std::wstring& ZemkoProgram() const { return zemko_; }
    const std::wstring& ProbeLogPath() const { return probeLog_; }

    // How the last run went, for failure messages: how long it lasted, what it showed.
    std::string RunSummary(const RunRecord& record) const;
    // Success when the run ended by itself with exit code 0, its list holding `lines` in that
    // order; otherwise what differed, and how the run went.
    testing::AssertionResult EndedListing(
        const RunRecord& record, const std::vector<std::wstring>& lines) const;

    std::vector<ProbeStart> ProbeStarts() const { return ReadProbeLog(probeLog_); }
    // Lets one test make several runs, each judged by its own starts.
    void ClearProbeLog() const;
    bool WaitForProbeStarts(size_t count, DWORD timeoutMs) const;

private:
    ZemkoRun& LaunchProgram(const std::wstring& program, std::wstring_view arguments);

    ScratchFolder scratch_;
    std::wstring probeLog_ = scratch_.PathOf(L"probe.log");
    ScratchFolder records_;
    int runs_ = 0;
    std::wstring zemko_;
    std::wstring probe_;
    std::vector<EnvironmentSetting> environment_;
    std::optional<ZemkoRun> run_;  // after the folders: the program ends before they go
};

}  // namespace zemko_e2e
