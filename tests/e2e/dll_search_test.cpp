// A downloaded Zemko may sit beside files that a web page dropped there. The DLLs it loads late,
// those of the shell at its first shortcut, must come from the system folder, never from its own
// folder or its working folder.
#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "driver/paths.h"
#include "driver/record_file.h"
#include "driver/shell_files.h"
#include "driver/text.h"
#include "zemko_fixture.h"

namespace zemko_e2e {
namespace {

using DllSearchTest = ZemkoTest;

// Wine loads its own builtin DLLs whatever lies in the folders it searches. While this lives, the
// program of that file name prefers a native DLL of these names: it loads the first file of that
// name that its search finds, as Windows does for a DLL that is not one of its known DLLs.
class NativeDllsPreferred {
public:
    NativeDllsPreferred(const std::wstring& programFileName, const std::vector<std::wstring>& dlls)
        : key_(L"Software\\Wine\\AppDefaults\\" + programFileName)
    {
        for (const std::wstring& dll : dlls) {
            const std::wstring order = L"native,builtin";
            const LSTATUS status = RegSetKeyValueW(HKEY_CURRENT_USER, (key_ + L"\\DllOverrides").c_str(),
                dll.c_str(), REG_SZ, order.c_str(), static_cast<DWORD>((order.size() + 1) * sizeof(wchar_t)));
            if (status != ERROR_SUCCESS) {
                throw std::runtime_error("cannot set the DLL load order: error " + std::to_string(status));
            }
        }
    }
    ~NativeDllsPreferred() { RegDeleteTreeW(HKEY_CURRENT_USER, key_.c_str()); }
    NativeDllsPreferred(const NativeDllsPreferred&) = delete;
    NativeDllsPreferred& operator=(const NativeDllsPreferred&) = delete;

private:
    std::wstring key_;
};

// The program's name here is its own, so that the load order set for it touches no other run.
constexpr wchar_t kDownloadedZemko[] = L"ZemkoDownloaded.exe";

TEST_F(DllSearchTest, ADllPlantedBesideZemkoOrInItsWorkingFolderIsNeverLoaded)
{
    AddProbe(L"bin\\probe.exe");
    AddFolder(L"app");
    WriteShortcut(PathOf(L"tools.lnk"), Shortcut{PathOf(L"bin\\probe.exe"), L"", PathOf(L"bin")});
    // shell32 and iphlpapi (for "/NET") are what Zemko itself loads late. ole32 is not planted:
    // under Wine, Wine's own DLLs load it by delayed import at the first window, by a search of
    // their own that the program's setting does not reach (on Windows both are known DLLs,
    // always taken from the system).
    for (const std::wstring folder : {L"app\\", L""}) {
        for (const wchar_t* dll : {L"shell32.dll", L"iphlpapi.dll"}) {
            Scratch().CopyFileIn(BesideThisProgram(L"zemko_planted.dll"), folder + dll);
        }
    }
    const std::wstring plantedLog = PathOf(L"planted.log");
    SetEnvironment(L"ZEMKO_PLANTED_LOG", plantedLog);
    const NativeDllsPreferred planted(kDownloadedZemko, {L"shell32", L"iphlpapi"});
    const RunRecord record =
        LaunchCopyNamed(L"app\\" + std::wstring(kDownloadedZemko), L"\"/NET:2000 tools.lnk\" /1000")
            .WatchUntilExit(kEndMs);
    EXPECT_EQ(CompleteLinesOf(plantedLog), std::vector<std::wstring>{});
    ASSERT_TRUE(EndedListing(record, {L"TOOLS.LNK"}));
    ASSERT_TRUE(WaitForProbeStarts(1, 5000));
    EXPECT_TRUE(EqualsIgnoringAsciiCase(ProbeStarts()[0].folder, PathOf(L"bin")))
        << ToUtf8(ProbeStarts()[0].folder);
}

}  // namespace
}  // namespace zemko_e2e
