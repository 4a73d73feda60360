#include "core/StartupCommand.h"

#include "core/RunItem.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A made-up machine: a few files, two environment names, a system folder; it notes every part
// it is asked to expand.
class StartupCommandTest : public testing::Test {
protected:
    std::set<std::string> files = {
        R"(C:\Program Files\Sync\sync.exe)",
        R"(C:\Program Files\Y\y.exe)",
        R"(C:\Program)",
        R"(C:\Tools\a b\c d.exe)",
        R"(C:\x.exe)",
        R"(C:\Windows\System32\ctfmon.exe)",
        "C:\\Users\\Jos\xC3\xA9\\My App\\app.exe",
        R"(C:\q"q.exe)",
    };
    std::map<std::string, std::string, std::less<>> environment = {
        {"%ProgramFiles%", R"(C:\Program Files)"},
        {"%SystemRoot%", R"(C:\Windows)"},
        {"%EDITOR%", "notepad"},
    };
    std::set<std::string> systemFolder = {"rundll32.exe", "notepad.exe"};
    std::vector<std::string> asked;

    TProgramLookup lookup{
        [this](const std::string& path) { return files.count(path) != 0; },
        [this](std::string_view text) { return Expanded(text); },
        [this](const std::string& name) -> std::optional<std::string> {
            const std::string file = name.find('.') == std::string::npos ? name + ".exe" : name;
            if (systemFolder.count(file) == 0) {
                return std::nullopt;
            }
            return R"(C:\Windows\System32\)" + file;
        },
    };

    std::string Expanded(std::string_view text)
    {
        asked.emplace_back(text);
        std::string expanded(text);
        for (const auto& [name, value] : environment) {
            for (std::size_t at = expanded.find(name); at != std::string::npos;
                 at = expanded.find(name, at)) {
                expanded.replace(at, name.size(), value);
                at += value.size();
            }
        }
        return expanded;
    }

    std::string Read(std::string_view value)
    {
        const TCommandReading reading = ReadRunCommand(value, lookup);
        if (reading.Command) {
            return "[" + reading.Command->Program + "] [" + reading.Command->Arguments + "]";
        }
        switch (reading.Fault) {
        case TCommandFault::Empty:
            return "empty";
        case TCommandFault::UnclosedQuote:
            return "unclosed quote";
        case TCommandFault::NoProgram:
            return "no program";
        }
        return "?";
    }
};

struct ReadCase {
    std::string value;
    std::string expected;
};

TEST_F(StartupCommandTest, RunValuesAreReadAsWindowsStartsThem)
{
    const ReadCase cases[] = {
        // Quoted, as most installers write them.
        {R"("C:\Program Files\Sync\sync.exe" --minimized)", R"([C:\Program Files\Sync\sync.exe] [--minimized])"},
        {R"("C:\Program Files\Sync\sync.exe")", R"([C:\Program Files\Sync\sync.exe] [])"},
        {R"("C:\x.exe"--glued)", R"([C:\x.exe] [--glued])"},
        {"\"C:\\x.exe\" \t -a  \"two words\"  ", R"([C:\x.exe] [-a  "two words"  ])"},
        {" \t\"C:\\x.exe\"   ", R"([C:\x.exe] [])"},
        {R"("%SystemRoot%\System32\ctfmon.exe" /n)", R"([%SystemRoot%\System32\ctfmon.exe] [/n])"},
        {R"("notepad" readme.txt)", R"([C:\Windows\System32\notepad.exe] [readme.txt])"},
        {R"("%EDITOR%" x)", R"([C:\Windows\System32\notepad.exe] [x])"},
        {R"("C:\Program" Files\Sync\sync.exe)", R"([C:\Program] [Files\Sync\sync.exe])"},
        // Unquoted: the longest part that names a file, past a decoy at a shorter one.
        {R"(C:\Program Files\Sync\sync.exe -min)", R"([C:\Program Files\Sync\sync.exe] [-min])"},
        {R"(C:\Program Files\Sync\sync.exe)", R"([C:\Program Files\Sync\sync.exe] [])"},
        {R"(C:\Program Files\Gone\gone.exe -min)", R"([C:\Program] [Files\Gone\gone.exe -min])"},
        {R"(C:\Tools\a b\c d.exe x y)", R"([C:\Tools\a b\c d.exe] [x y])"},
        {"C:\\Users\\Jos\xC3\xA9\\My App\\app.exe /s", "[C:\\Users\\Jos\xC3\xA9\\My App\\app.exe] [/s]"},
        {R"(%ProgramFiles%\Y\y.exe)", R"([%ProgramFiles%\Y\y.exe] [])"},
        {R"(%ProgramFiles%\Y\y.exe -a)", R"([%ProgramFiles%\Y\y.exe] [-a])"},
        {R"(rundll32.exe shell32.dll,Control_RunDLL x)",
         R"([C:\Windows\System32\rundll32.exe] [shell32.dll,Control_RunDLL x])"},
        {"notepad readme.txt", R"([C:\Windows\System32\notepad.exe] [readme.txt])"},
        {"%EDITOR%", R"([C:\Windows\System32\notepad.exe] [])"},
        {"C:\\x.exe\t-a", R"([C:\x.exe] [-a])"},
        {"C:\\x.exe  \t  -a \t", "[C:\\x.exe] [-a \t]"},
        {"  C:\\x.exe   ", R"([C:\x.exe] [])"},
        {R"(C:\x.exe "a b" 'c')", R"([C:\x.exe] ["a b" 'c'])"},
        // Nothing to start.
        {"", "empty"},
        {" \t  ", "empty"},
        {R"("C:\x.exe -a)", "unclosed quote"},
        {"  \"", "unclosed quote"},
        {R"("C:\none.exe" -a)", "no program"},
        {R"(C:\none.exe -a)", "no program"},
        {R"("")", "no program"},
        {R"("" C:\x.exe)", "no program"},
        {R"("%UNSET%\x.exe")", "no program"},
        {"unknown.exe -a", "no program"},
        {R"(C:\q"q.exe)", "no program"},
        {R"(C:\x.exe"a")", "no program"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Read(c.value), c.expected);
    }
}

struct AskedCase {
    std::string value;
    std::vector<std::string> asked;
};

TEST_F(StartupCommandTest, PartsAreAskedForLongestFirstEachOnceUpToTheFirstThatExists)
{
    const AskedCase cases[] = {
        {R"(C:\Program Files\Sync\sync.exe -min)",
         {R"(C:\Program Files\Sync\sync.exe -min)", R"(C:\Program Files\Sync\sync.exe)"}},
        {"C:\\a b\tc  d \t", {"C:\\a b\tc  d", "C:\\a b\tc", "C:\\a b", "C:\\a"}},
        {R"(C:\a b"c d" e)", {R"(C:\a)"}},
        {R"(  "C:\a b" c d)", {R"(C:\a b)"}},
    };
    for (const AskedCase& c : cases) {
        SCOPED_TRACE(c.value);
        asked.clear();
        ReadRunCommand(c.value, lookup);
        EXPECT_EQ(asked, c.asked);
    }
}

TEST_F(StartupCommandTest, ARunValueOfThirtyTwoKilobytesAsksOncePerPart)
{
    std::string value = R"(C:\x.exe)";
    std::size_t parts = 1;
    while (value.size() < 32 * 1024) {
        value += " arg";
        ++parts;
    }
    const TCommandReading reading = ReadRunCommand(value, lookup);
    ASSERT_TRUE(reading.Command);
    EXPECT_EQ(reading.Command->Program, R"(C:\x.exe)");
    EXPECT_EQ(reading.Command->Arguments, value.substr(9));
    EXPECT_EQ(asked.size(), parts);
}

struct LineCase {
    TStartupCommand command;
    std::string line;
};

TEST(StartupCommandConfigLine, ZemkoReadsTheLineBackAsTheSameProgramAndArguments)
{
    const LineCase cases[] = {
        {{R"(C:\Program Files\Sync\sync.exe)", "--minimized"}, R"("C:\Program Files\Sync\sync.exe" --minimized)"},
        {{R"(C:\x.exe)", ""}, R"("C:\x.exe")"},
        {{R"(%ProgramFiles%\Y\y.exe)", R"(-a "%TEMP%\b c" 'd')"}, R"("%ProgramFiles%\Y\y.exe" -a "%TEMP%\b c" 'd')"},
        {{R"(C:\x.exe)", "-a\t-b  "}, "\"C:\\x.exe\" -a\t-b  "},
        {{R"(C:\x.exe)", "/500 /WAIT"}, R"("C:\x.exe" /500 /WAIT)"},
        {{"C:\\Jos\xC3\xA9\\x.exe", "\xC3\xA9t\xC3\xA9"}, "\"C:\\Jos\xC3\xA9\\x.exe\" \xC3\xA9t\xC3\xA9"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string line = ConfigLineFor(c.command);
        EXPECT_EQ(line, c.line);
        const TRunItem item = ParseRunItem(line, TRunItemSource::ConfigFile, AsWritten);
        EXPECT_FALSE(item.RunOption);
        EXPECT_EQ(item.Entry.Program, c.command.Program);
        EXPECT_EQ(item.Entry.Arguments, c.command.Arguments);
    }
}

}  // namespace
