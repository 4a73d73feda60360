// "/NET" against a network that is not there, then comes: run by network_namespace.sh alone, in
// a Wine session inside a network namespace with only loopback, which the script brings a
// network into when a test asks for it. The session's server and device processes answer
// GetAdaptersAddresses from the namespace, live.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "driver/clock.h"
#include "driver/environment.h"
#include "readiness_fixture.h"
#include "time_bound.h"
#include "vcl/Network.h"

namespace zemko_e2e {
namespace {

constexpr wchar_t kNetworkText[] = L"Waiting for the network";

class NetworkNamespace : public ReadinessTest {
protected:
    void SetUp() override
    {
        ReadinessTest::SetUp();
        control_ = EnvironmentVariable(L"ZEMKO_NETWORK_CONTROL");
        ASSERT_FALSE(control_.empty()) << "run by network_namespace.sh, which names its control folder";
    }

    // Asks the script for the network; the moment it is up, or none when it never came.
    std::optional<std::int64_t> BringTheNetworkUp() const
    {
        const HANDLE request = CreateFileW((control_ + L"\\up.request").c_str(), GENERIC_WRITE, 0, nullptr,
                                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (request == INVALID_HANDLE_VALUE) {
            return std::nullopt;
        }
        CloseHandle(request);
        const std::int64_t giveUpAt = NowMs() + zemko_test::HangTimeout<std::int64_t>(30000);
        while (NowMs() < giveUpAt) {
            if (GetFileAttributesW((control_ + L"\\up.done").c_str()) != INVALID_FILE_ATTRIBUTES) {
                return NowMs();
            }
            Sleep(10);
        }
        return std::nullopt;
    }

private:
    std::wstring control_;
};

// Declared first: it runs before the network is brought in.
TEST_F(NetworkNamespace, WithoutANetworkTheEntryStartsAtItsLimit)
{
    ASSERT_FALSE(MachineHasNetwork());
    AddProbe(L"probe.exe");
    ZemkoRun& run = LaunchRun(L"/0 \"/NET:2000 probe.exe\"");
    const RunRecord record = run.WatchUntilExit(kRunMs);
    ASSERT_TRUE(EndedListing(record, {L"PROBE.EXE"}));
    const std::vector<ProbeStart> starts = StartsOnceLogged(1);
    ASSERT_EQ(starts.size(), 1u);
    const std::int64_t firstStart = starts[0].createdAtMs - record.startedAtMs;
    EXPECT_GE(firstStart, 2000 - kTickSlackMs);
    EXPECT_TIME_LE(firstStart, 2000 + kLateMs);
}

// The network comes 3 s into the run; the entry starts within 1.5 s of it, and meanwhile the
// status line says what the run waits for.
TEST_F(NetworkNamespace, TheEntryStartsOnceTheNetworkComesUp)
{
    ASSERT_FALSE(MachineHasNetwork());
    AddProbe(L"probe.exe");
    ZemkoRun& run = LaunchRun(L"/0 \"/NET probe.exe\"");
    const HWND status = StatusLine();
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(WaitForStatus(status, kNetworkText));
    Sleep(static_cast<DWORD>(std::max<std::int64_t>(0, run.Process().CreatedAtMs() + 3000 - NowMs())));
    EXPECT_TRUE(ProbeStarts().empty());
    const std::int64_t askedAt = NowMs();
    const std::optional<std::int64_t> upAt = BringTheNetworkUp();
    ASSERT_TRUE(upAt.has_value()) << "the script never brought the network in";
    const RunRecord record = run.WatchUntilExit(kRunMs);
    ASSERT_TRUE(EndedListing(record, {L"PROBE.EXE"}));
    const std::vector<ProbeStart> starts = StartsOnceLogged(1);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_GE(starts[0].createdAtMs, askedAt);
    EXPECT_TIME_LE(starts[0].createdAtMs - *upAt, 1500);
    EXPECT_TRUE(Contains(TextsGiven(record.textsSet, status, 0, INT64_MAX), kNetworkText));
    EXPECT_TRUE(MachineHasNetwork());
}

}  // namespace
}  // namespace zemko_e2e
