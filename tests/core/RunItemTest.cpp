#include "core/RunItem.h"

#include "core/Exceptions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

namespace {

// Stands in for the system's expansion: two names are set, any other stays as written.
std::string ExpandTwoNames(std::string_view text)
{
    static const std::map<std::string, std::string, std::less<>> names = {
        {"LOCALAPPDATA", "C:\\Users\\Jos\xC3\xA9\\AppData\\Local"},
        {"TEMP", "C:\\Temp"},
    };
    std::string expanded;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('%', at);
        const std::size_t close = open == std::string_view::npos ? open : text.find('%', open + 1);
        if (close == std::string_view::npos) {
            break;
        }
        const auto name = names.find(text.substr(open + 1, close - open - 1));
        if (name == names.end()) {
            expanded += text.substr(at, close - at);
            at = close;
        } else {
            expanded += std::string(text.substr(at, open - at)) + name->second;
            at = close + 1;
        }
    }
    return expanded + std::string(text.substr(at));
}

std::string Described(const TEntryOptions& options)
{
    std::string text;
    if (options.PauseMs) {
        text += " pause " + std::to_string(*options.PauseMs);
    }
    if (options.WaitsForEnd) {
        text += options.WaitLimitMs ? " wait " + std::to_string(*options.WaitLimitMs) : " wait";
    }
    if (options.NetworkLimitMs) {
        text += " net " + std::to_string(*options.NetworkLimitMs);
    }
    if (options.Minimized) {
        text += " min";
    }
    if (options.LowPriority) {
        text += " low";
    }
    return options.Once ? text + " once" : text;
}

// An entry as [listed] [program] [arguments] and its options; an option by its kind; a failure
// by its message.
std::string Described(const TRunItem& item)
{
    if (!item.RunOption) {
        const TRunEntry& entry = item.Entry;
        return "[" + entry.Text + "] [" + entry.Program + "] [" + entry.Arguments + "]" +
               Described(entry.Options);
    }
    switch (item.RunOption->Kind) {
    case TRunOptionKind::Interval:
        return "interval " + std::to_string(item.RunOption->Milliseconds);
    case TRunOptionKind::Readiness:
        return "readiness " + std::to_string(item.RunOption->Milliseconds);
    case TRunOptionKind::Once:
        return "once";
    case TRunOptionKind::Network:
        return "net " + std::to_string(item.RunOption->Milliseconds);
    case TRunOptionKind::Minimized:
        return "min";
    case TRunOptionKind::LowPriority:
        return "low";
    }
    return "?";
}

std::string DescribedOrError(std::string_view item, TRunItemSource source)
{
    try {
        return Described(ParseRunItem(item, source, ExpandTwoNames));
    } catch (const EConvertError& error) {
        return "error " + error.Message();
    }
}

std::string Failure(std::string_view text)
{
    return "error '" + std::string(text) + "' n'est pas une valeur enti\xC3\xA8re correcte";
}

struct ItemCase {
    std::string item;
    TRunItemSource source;
    std::string expected;
};

constexpr TRunItemSource Cfg = TRunItemSource::ConfigFile;
constexpr TRunItemSource Arg = TRunItemSource::CommandLine;

TEST(RunItem, EntriesCommandLinesAndOptionsAreReadAsWindowsStartupWritesThem)
{
    const ItemCase cases[] = {
        // Command lines as the Run keys hold them, in Zemko.CFG.
        {R"("C:\Program Files\Sync\sync.exe" --minimized)", Cfg,
         R"(["C:\Program Files\Sync\sync.exe" --minimized] [C:\Program Files\Sync\sync.exe] [--minimized])"},
        {R"("C:\Program Files\Sync\sync.exe")", Cfg,
         R"(["C:\Program Files\Sync\sync.exe"] [C:\Program Files\Sync\sync.exe] [])"},
        {R"("C:\a b\x.exe"   -m  "two words" 'q' --Mixed  )", Cfg,
         R"(["C:\a b\x.exe"   -m  "two words" 'q' --Mixed  ] [C:\a b\x.exe] [-m  "two words" 'q' --Mixed  ])"},
        {"\"C:\\x.exe\"\t--tab", Cfg, "[\"C:\\x.exe\"\t--tab] [C:\\x.exe] [--tab]"},
        {R"("C:\x.exe"--glued)", Cfg, R"(["C:\x.exe"--glued] [C:\x.exe] [--glued])"},
        {R"("C:\x.exe"   )", Cfg, R"(["C:\x.exe"   ] [C:\x.exe] [])"},
        {"\"D:\\\xE3\x83\x84\\t.exe\" \xC3\xA9t\xC3\xA9", Cfg,
         "[\"D:\\\xE3\x83\x84\\t.exe\" \xC3\xA9t\xC3\xA9] [D:\\\xE3\x83\x84\\t.exe] [\xC3\xA9t\xC3\xA9]"},
        {R"("")", Cfg, R"([""] [] [])"},
        {R"("" -a)", Cfg, R"(["" -a] [] [-a])"},
        // Environment names, in the name and in the arguments; an unknown one stays.
        {R"("%LOCALAPPDATA%\Sync\sync.exe" --log "%TEMP%\s.log")", Cfg,
         "[\"%LOCALAPPDATA%\\Sync\\sync.exe\" --log \"%TEMP%\\s.log\"] "
         "[C:\\Users\\Jos\xC3\xA9\\AppData\\Local\\Sync\\sync.exe] [--log \"C:\\Temp\\s.log\"]"},
        {R"("%NOSUCHNAME%\x.exe" %NOSUCHNAME% 100%)", Cfg,
         R"(["%NOSUCHNAME%\x.exe" %NOSUCHNAME% 100%] [%NOSUCHNAME%\x.exe] [%NOSUCHNAME% 100%])"},
        // Anything else is a file name as it stands.
        {R"("C:\Program Files\x.exe --min)", Cfg,
         R"(["C:\Program Files\x.exe --min] ["C:\Program Files\x.exe --min] [])"},
        {R"(C:\Program Files\x.exe --min)", Cfg,
         R"([C:\Program Files\x.exe --min] [C:\Program Files\x.exe --min] [])"},
        {R"(%LOCALAPPDATA%\x.exe)", Cfg, R"([%LOCALAPPDATA%\x.exe] [%LOCALAPPDATA%\x.exe] [])"},
        {R"( "C:\x.exe" -a)", Cfg, R"([ "C:\x.exe" -a] [ "C:\x.exe" -a] [])"},
        {R"(C:\x "y".exe)", Cfg, R"([C:\x "y".exe] [C:\x "y".exe] [])"},
        {R"("C:\X.EXE" --MIN)", Arg, R"(["C:\X.EXE" --MIN] ["C:\X.EXE" --MIN] [])"},
        {R"(%TEMP%\X.EXE)", Arg, R"([%TEMP%\X.EXE] [%TEMP%\X.EXE] [])"},
        // An option alone is for the whole run, as it always was.
        {"/500", Cfg, "interval 500"},
        {"/ 500", Cfg, "interval 500"},
        {"/$1F4", Arg, "interval 500"},
        {"/IDLE", Arg, "readiness 60000"},
        {"/idle:2000", Cfg, "readiness 2000"},
        {"/ONCE", Arg, "once"},
        {"/once", Cfg, "once"},
        {"/NET", Arg, "net 60000"},
        {"/net:30000", Cfg, "net 30000"},
        {"/NET:0", Cfg, "net 0"},
        {"/NET:$7530", Arg, "net 30000"},
        {"/MIN", Arg, "min"},
        {"/Low", Cfg, "low"},
        // Options for one entry, in either case, the numbers read as the pause is.
        {"/500 x.exe", Cfg, "[x.exe] [x.exe] [] pause 500"},
        {"/$1F4 X.EXE", Arg, "[X.EXE] [X.EXE] [] pause 500"},
        {"/-1 x", Cfg, "[x] [x] [] pause 4294967295"},
        {"/0 x", Cfg, "[x] [x] [] pause 0"},
        {"/500\tx", Cfg, "[x] [x] [] pause 500"},
        {"/500    x  ", Cfg, "[x  ] [x  ] [] pause 500"},
        {"/WAIT MOUNT.CMD", Arg, "[MOUNT.CMD] [MOUNT.CMD] [] wait"},
        {"/wait mount.cmd", Cfg, "[mount.cmd] [mount.cmd] [] wait"},
        {"/WAIT:3000 x", Cfg, "[x] [x] [] wait 3000"},
        {"/Wait:$BB8 x", Cfg, "[x] [x] [] wait 3000"},
        {"/WAIT:0 x", Cfg, "[x] [x] [] wait 0"},
        {"/WAIT:-1 x", Cfg, "[x] [x] [] wait 4294967295"},
        {"/ONCE x", Cfg, "[x] [x] [] once"},
        {"/Once X", Arg, "[X] [X] [] once"},
        {R"(/WAIT C:\Program Files\x.exe -a)", Cfg,
         R"([C:\Program Files\x.exe -a] [C:\Program Files\x.exe -a] [] wait)"},
        // Options chain, the last of a kind winning, and the entry may be a command line.
        {"/ONCE /WAIT x", Cfg, "[x] [x] [] wait once"},
        {"/500 /700 x", Cfg, "[x] [x] [] pause 700"},
        {"/WAIT:100 /WAIT x", Cfg, "[x] [x] [] wait"},
        {"/WAIT /WAIT:100 x", Cfg, "[x] [x] [] wait 100"},
        {R"(/ONCE /WAIT:5000 /2000 "%TEMP%\a b\x.exe" -q)", Cfg,
         R"(["%TEMP%\a b\x.exe" -q] [C:\Temp\a b\x.exe] [-q] pause 2000 wait 5000 once)"},
        {R"(/ONCE "C:\X.EXE" -A)", Arg, R"(["C:\X.EXE" -A] ["C:\X.EXE" -A] [] once)"},
        {"/NET x", Cfg, "[x] [x] [] net 60000"},
        {"/NET:2000 X", Arg, "[X] [X] [] net 2000"},
        {"/net:-1 x", Cfg, "[x] [x] [] net 4294967295"},
        {"/MIN x", Cfg, "[x] [x] [] min"},
        {"/low X", Arg, "[X] [X] [] low"},
        {"/NET:100 /NET x", Cfg, "[x] [x] [] net 60000"},
        {R"(/ONCE /LOW /NET:30000 "C:\Sync\sync.exe" --quiet)", Cfg,
         R"(["C:\Sync\sync.exe" --quiet] [C:\Sync\sync.exe] [--quiet] net 30000 low once)"},
        {"/MIN /WAIT /500 x", Cfg, "[x] [x] [] pause 500 wait min"},
        // Text after the "/" that is no option: today's conversion failure, the whole text quoted.
        {"/WIAT x", Cfg, Failure("WIAT x")},
        {"/WIAT X", Arg, Failure("WIAT X")},
        {"/WAIT:abc x", Cfg, Failure("WAIT:abc x")},
        {"/WAIT: x", Cfg, Failure("WAIT: x")},
        {"/WAIT: 5 x", Cfg, Failure("WAIT: 5 x")},
        {"/WAIT:5x x", Cfg, Failure("WAIT:5x x")},
        {"/ONCE:5", Cfg, Failure("ONCE:5")},
        {"/ONCE:5 x", Cfg, Failure("ONCE:5 x")},
        {"/ONCEX", Cfg, Failure("ONCEX")},
        {"/IDLE x", Cfg, Failure("IDLE x")},
        {"/IDLE:500 x", Cfg, Failure("IDLE:500 x")},
        {"/ONCE /IDLE x", Cfg, Failure("ONCE /IDLE x")},
        {"/ONCE /WIAT x", Cfg, Failure("ONCE /WIAT x")},
        {"/NETT x", Cfg, Failure("NETT x")},
        {"/NET: x", Cfg, Failure("NET: x")},
        {"/NET:abc x", Cfg, Failure("NET:abc x")},
        {"/NET:", Cfg, Failure("NET:")},
        {"/MIN:5 x", Cfg, Failure("MIN:5 x")},
        {"/LOW:1 x", Cfg, Failure("LOW:1 x")},
        {"/MINX", Arg, Failure("MINX")},
        {"/LOW /NETT x", Cfg, Failure("LOW /NETT x")},
        {"/WAIT", Cfg, Failure("WAIT")},
        {"/WAIT:5000", Cfg, Failure("WAIT:5000")},
        {"/500 ", Cfg, Failure("500 ")},
        {"/500\t", Cfg, Failure("500\t")},
        {"/ONCE   ", Cfg, Failure("ONCE   ")},
        {"/500 /700", Cfg, Failure("500 /700")},
        {"/500 /", Cfg, Failure("500 /")},
        {"/500 / x", Cfg, Failure("500 / x")},
        {"/ 500 x", Cfg, Failure(" 500 x")},
        {"/2147483648 x", Cfg, Failure("2147483648 x")},
        {"/0x x", Cfg, Failure("0x x")},
        {"/", Cfg, Failure("")},
        {"//x", Cfg, Failure("/x")},
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE((c.source == Cfg ? "Zemko.CFG: " : "command line: ") + c.item);
        EXPECT_EQ(DescribedOrError(c.item, c.source), c.expected);
    }
}

// Options alone are applied to the run in their order, so that the last of each kind wins.
TEST(RunItem, OptionsAloneAreForTheWholeRun)
{
    TRunPace pace;
    for (const char* item : {"/ONCE", "/300", "/NET:5000", "/IDLE", "/MIN", "/NET:700", "/LOW"}) {
        const TRunItem parsed = ParseRunItem(item, Cfg, ExpandTwoNames);
        ASSERT_TRUE(parsed.RunOption.has_value()) << item;
        pace.Apply(*parsed.RunOption);
    }
    EXPECT_TRUE(pace.Once);
    EXPECT_EQ(pace.IntervalMs, 300u);
    EXPECT_TRUE(pace.ByReadiness);
    EXPECT_EQ(pace.NetworkLimitMs, 700u);
    EXPECT_TRUE(pace.Minimized);
    EXPECT_TRUE(pace.LowPriority);
}

// A list of entries is consumed from its front, in the order the entries were added.
TEST(RunList, HandsOutItsEntriesOldestFirst)
{
    TRunList list(Cfg, ExpandTwoNames);
    EXPECT_TRUE(list.Empty());
    list.Add("/WAIT first");
    list.Add("\"%ZEMKO_A%\\x.exe\" -b");
    list.Add("third");
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.First().Text, "first");
    EXPECT_TRUE(list.First().Options.WaitsForEnd);
    EXPECT_TRUE(list.TakeFirst().Options.WaitsForEnd);
    const TRunEntry second = list.TakeFirst();
    EXPECT_EQ(second.Text, "\"%ZEMKO_A%\\x.exe\" -b");
    EXPECT_EQ(second.Program, ExpandTwoNames("%ZEMKO_A%\\x.exe"));
    EXPECT_EQ(second.Arguments, "-b");
    EXPECT_EQ(list.TakeFirst().Text, "third");
    EXPECT_TRUE(list.Empty());
}

}  // namespace
