#include "zemko_fixture.h"

#include <windows.h>

#include "driver/paths.h"
#include "driver/probe_log_writer.h"
#include "driver/shell_files.h"
#include "driver/text.h"
#include "driver/wait.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zemko_e2e {

namespace {

bool FileExists(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

// Every executable of the build lands in the build folder, the test program's own.
// The COM service is brought up before Zemko starts: see StartComService.
void ZemkoTest::SetUp()
{
    zemko_ = BesideThisProgram(kZemkoFileName);
    probe_ = BesideThisProgram(L"zemko_probe.exe");
    ASSERT_TRUE(FileExists(zemko_)) << ToUtf8(kZemkoFileName) << " is not next to the test program";
    ASSERT_TRUE(FileExists(probe_)) << "zemko_probe.exe is not next to the test program";
    StartComService();
}

void ZemkoTest::AddProbe(std::wstring_view relative) const
{
    const std::wstring parent = FolderOf(relative);
    if (!parent.empty()) {
        scratch_.MakeFolder(parent);
    }
    scratch_.CopyFileIn(probe_, relative);
}

void ZemkoTest::AddFile(std::wstring_view relative, std::string_view bytes) const
{
    const std::wstring parent = FolderOf(relative);
    if (!parent.empty()) {
        scratch_.MakeFolder(parent);
    }
    scratch_.WriteFile(relative, bytes);
}

ZemkoRun& ZemkoTest::Launch(std::wstring_view arguments)
{
    return LaunchProgram(zemko_, arguments);
}

ZemkoRun& ZemkoTest::LaunchWithItems(ItemSource source, std::string_view items)
{
    if (source == ItemSource::ConfigFile) {
        WriteConfig(items);
        return Launch();
    }
    return Launch(FromUtf8(items));
}

ZemkoRun& ZemkoTest::LaunchCopyNamed(std::wstring_view fileName, std::wstring_view arguments)
{
    scratch_.CopyFileIn(zemko_, fileName);
    return LaunchProgram(PathOf(fileName), arguments);
}

ZemkoRun& ZemkoTest::LaunchProgram(const std::wstring& program, std::wstring_view arguments)
{
    LaunchRequest request;
    request.program = program;
    request.arguments = std::wstring(arguments);
    request.folder = scratch_.Path();
    request.environment = environment_;
    request.environment.push_back({kProbeLogVariable, probeLog_});
    run_.reset();
    ++runs_;
    const std::wstring record = records_.PathOf(L"run" + std::to_wstring(runs_) + L".log");
    run_.emplace(ZemkoRun::Start(request, record));
    return *run_;
}

std::string ZemkoTest::RunSummary(const RunRecord& record) const
{
    const LaunchedProcess& process = run_->Process();
    std::string summary = "the run ";
    if (const std::optional<std::int64_t> exitedAt = process.ExitedAtMs()) {
        summary += "lasted " + std::to_string(*exitedAt - process.CreatedAtMs()) + " ms";
    } else {
        summary += "is still going";
    }
    summary +=
        record.mainWindowSeen ? ", showed its main window" : ", never showed its main window";
    if (record.usageWindowSeen) {
        summary += ", showed the usage window";
    }
    summary += ", showed " + std::to_string(record.messageBoxes.size()) + " message boxes";
    return summary;
}

testing::AssertionResult ZemkoTest::EndedListing(
    const RunRecord& record, const std::vector<std::wstring>& lines) const
{
    if (!record.exited) {
        return testing::AssertionFailure() << "it did not end by itself: " << RunSummary(record);
    }
    std::string differences;
    if (record.exitCode != 0u) {
        differences += "it ended with exit code " + testing::PrintToString(record.exitCode) + "; ";
    }
    if (record.Texts() != lines) {
        differences += "its list held " + testing::PrintToString(record.Texts()) + " instead of " +
            testing::PrintToString(lines) + "; ";
    }
    if (differences.empty()) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << differences << RunSummary(record);
}

void ZemkoTest::ClearProbeLog() const
{
    DeleteFileW(probeLog_.c_str());
}

bool ZemkoTest::WaitForProbeStarts(size_t count, DWORD timeoutMs) const
{
    return WaitUntil(timeoutMs, [&] { return ReadProbeLog(probeLog_).size() >= count; });
}

}  // namespace zemko_e2e
