#include "core/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

struct CommandLineCase {
    const char* what;
    std::string commandLine;
    std::vector<std::string> expected;
};

TEST(CommandLineArguments, SplitsTheTextAfterTheProgramName)
{
    const CommandLineCase cases[] = {
        {"empty text", "", {}},
        {"blanks only", " \t\r\n", {}},
        {"name only", "zemko.exe", {}},
        {"name surrounded by blanks", "   zemko.exe \t ", {}},
        {"two arguments", "zemko a b", {"a", "b"}},
        {"blanks, tabs and control characters between", "zemko \t a\r\n\x01 b\x1F\x20\x20" "c ",
         {"a", "b", "c"}},
        {"DEL is an ordinary character", "zemko \x7F", {"\x7F"}},
        {"high bytes are ordinary characters", "zemko \x80\xA0\xFF \xE9t\xE9",
         {"\x80\xA0\xFF", "\xE9t\xE9"}},
        {"quoted program name with blanks", "\"C:\\Program Files\\Zemko\\zemko.exe\" a", {"a"}},
        {"quoted program name joined to text", "\"zem ko\"x a", {"a"}},
        {"unclosed quote in the program name", "\"C:\\a b c", {}},
        {"whole argument quoted", "zemko \"a b\"", {"a b"}},
        {"quoted stretch in the middle", "zemko a\"b c\"d", {"ab cd"}},
        {"quoted stretch at the end", "zemko ab\" c\"", {"ab c"}},
        {"quoted blank alone", "zemko \" \" b", {" ", "b"}},
        {"quoted control characters kept", "zemko \"a\r\n\tb\"", {"a\r\n\tb"}},
        {"empty quoted stretch in the middle", "zemko a\"\"b", {"ab"}},
        {"empty quoted stretch at the end", "zemko \"x\"\"\"", {"x"}},
        {"pair before an argument", "zemko \"\" a", {"a"}},
        {"pair joined to an argument", "zemko \"\"a", {"a"}},
        {"two pairs joined", "zemko \"\"\"\" a", {"a"}},
        {"two pairs apart", "zemko \"\" \"\" a", {"a"}},
        {"pair then a quoted argument", "zemko \"\"\"a b\"", {"a b"}},
        {"pair at the end", "zemko a \"\"", {"a"}},
        {"pairs at the end", "zemko a \"\" \"\"", {"a"}},
        {"pair before the program name", "\"\" zemko a", {"a"}},
        {"unclosed quote runs to the end", "zemko \"a b\tc", {"a b\tc"}},
        {"unclosed quote inside an argument", "zemko a\"b c", {"ab c"}},
        {"lone quote at the end", "zemko a \"", {"a"}},
        {"pair then a lone quote", "zemko \"\"\"", {}},
        {"NUL ends the text", "zemko a\0b c"s, {"a"}},
        {"NUL ends a quoted stretch", "zemko \"a\0 b\" c"s, {"a"}},
        {"NUL first", "\0zemko a"s, {}},
    };
    for (const CommandLineCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CommandLineArguments(c.commandLine), c.expected);
    }
}

TEST(CommandLineArguments, KeepsLongArgumentsWhole)
{
    const std::string plain(10000, 'p');
    const std::string quotedInside = std::string(5000, 'q') + ' ' + std::string(4999, 'q');
    const std::string commandLine = "zemko " + plain + " \"" + quotedInside + "\" last";

    const std::vector<std::string> expected = {plain, quotedInside, "last"};
    EXPECT_EQ(CommandLineArguments(commandLine), expected);
}

}  // namespace
