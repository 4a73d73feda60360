// Zemko's windows at the screen scales of today's PCs, 100 %, 150 % and 200 %: both windows in
// proportion to the scale, whole, their text in fonts of the scale. Each row runs on a screen at
// its DPI, a Wine prefix of its own that the tests' set-up makes (CMakeLists.txt); the 96-dpi row
// in the tests' usual prefix.
#include <ostream>
#include <string>
#include <vector>

#include "driver/remote_input.h"
#include "driver/remote_window.h"
#include "driver/text.h"
#include "vcl/DeviceContext.h"
#include "zemko_fixture.h"

namespace zemko_e2e {
namespace {

// What a user sees of both windows at one scale, in the screen's pixels.
struct Scale {
    const char* name;  // ends the row's test name
    int dpi;
    SIZE mainClient;
    POINT listPlace;  // in the main window's client area, as the labels' places
    SIZE listSize;
    int itemHeight;
    POINT bannerPlace;
    POINT headingPlace;  // "Programs Running"
    SIZE usageFrame;
    POINT usagePlace;  // on the screen
};

const Scale kScales[] = {
    {"at96dpi", 96, {443, 251}, {16, 48}, {409, 169}, 13, {24, 8}, {16, 32}, {400, 136}, {357, 230}},
    {"at144dpi", 144, {665, 377}, {24, 72}, {614, 254}, 20, {36, 12}, {24, 48}, {600, 204}, {536, 345}},
    {"at192dpi", 192, {886, 502}, {32, 96}, {818, 338}, 26, {48, 16}, {32, 64}, {800, 272}, {714, 460}},
};

// Names the row in the test's name.
void PrintTo(const Scale& scale, std::ostream* out) { *out << scale.name; }

// A run whose only entry waits a minute: the main window stays up.
constexpr wchar_t kWaitingRun[] = L"missing.exe /60000";

std::string Text(SIZE size)
{
    return std::to_string(size.cx) + "x" + std::to_string(size.cy);
}
std::string Text(POINT place)
{
    return std::to_string(place.x) + "," + std::to_string(place.y);
}
std::string Text(const RECT& rect)
{
    return Text(POINT{rect.left, rect.top}) + " " + Text(SIZE{rect.right - rect.left, rect.bottom - rect.top});
}

int ScreenDpi()
{
    const TWindowDC screen(nullptr);
    return GetDeviceCaps(screen.Get(), LOGPIXELSY);
}

class DisplayScaleTest : public ZemkoTest, public testing::WithParamInterface<Scale> {
protected:
    void SetUp() override
    {
        ZemkoTest::SetUp();
        ASSERT_EQ(ScreenDpi(), GetParam().dpi)
            << "this row runs where the screen is at " << GetParam().dpi << " dpi";
    }
};

TEST_P(DisplayScaleTest, TheMainWindowIsInProportionAndCentred)
{
    const Scale& scale = GetParam();
    HWND main = Launch(kWaitingRun).WaitForMainWindow(kAppearMs);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(Text(ClientSizeOf(main)), Text(scale.mainClient));
    RECT frame = {};
    GetWindowRect(main, &frame);
    EXPECT_NEAR(frame.left, (GetSystemMetrics(SM_CXSCREEN) - (frame.right - frame.left)) / 2, 2);
    EXPECT_NEAR(frame.top, (GetSystemMetrics(SM_CYSCREEN) - (frame.bottom - frame.top)) / 2, 2);

    HWND list = FindChild(main, L"ListBox");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Text(RectInParentClient(list)), Text(scale.listPlace) + " " + Text(scale.listSize));
    EXPECT_EQ(ListBoxItemHeight(list), scale.itemHeight);

    const std::vector<HWND> labels = FindChildren(main, L"Static");
    ASSERT_EQ(labels.size(), 2u);
    const bool headingFirst = TextOf(labels[0]) == L"Programs Running";
    const RECT heading = RectInParentClient(labels[headingFirst ? 0 : 1]);
    const RECT banner = RectInParentClient(labels[headingFirst ? 1 : 0]);
    EXPECT_EQ(Text(POINT{heading.left, heading.top}), Text(scale.headingPlace));
    EXPECT_EQ(Text(POINT{banner.left, banner.top}), Text(scale.bannerPlace));
}

// The usage window holds its controls, its OK button wholly, and OK still ends the program.
// A label is as wide as its text in the font the system has for its face, which is not the
// description's: under Wine, DejaVu Sans stands in for Arial, 9 % wider, and takes the second
// label 2 pixels past the client area at 96 dpi, as it always has. Where the labels start, and
// how tall they are, is the layout's.
TEST_P(DisplayScaleTest, TheUsageWindowIsInProportionAndHoldsItsControls)
{
    const Scale& scale = GetParam();
    ZemkoRun& run = Launch();
    HWND usage = run.WaitForUsageWindow(kAppearMs);
    ASSERT_NE(usage, nullptr);
    RECT frame = {};
    GetWindowRect(usage, &frame);
    EXPECT_EQ(Text(frame), Text(scale.usagePlace) + " " + Text(scale.usageFrame));

    const SIZE client = ClientSizeOf(usage);
    const std::vector<HWND> controls = ChildWindowsOf(usage);
    EXPECT_EQ(controls.size(), 3u);
    for (HWND control : controls) {
        const RECT place = RectInParentClient(control);
        const LONG right = HasClass(control, L"Static") ? place.left : place.right;
        EXPECT_TRUE(place.left >= 0 && place.top >= 0 && right <= client.cx &&
                    place.bottom <= client.cy)
            << ToUtf8(TextOf(control).value_or(L"?")) << " at " << Text(place)
            << " is not inside the client area of " << Text(client);
    }

    HWND ok = FindChild(usage, L"Button");
    ASSERT_NE(ok, nullptr);
    PostClick(ok);
    ASSERT_TRUE(run.Process().WaitForExit(kEndMs));
    EXPECT_EQ(run.Process().ExitCode(), 0u);
}

INSTANTIATE_TEST_SUITE_P(DisplayScale, DisplayScaleTest, testing::ValuesIn(kScales),
                         [](const testing::TestParamInfo<Scale>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace zemko_e2e
