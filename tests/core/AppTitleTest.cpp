#include "core/AppTitle.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TitleCase {
    std::string path;
    std::string expected;
};

TEST(ApplicationTitleFromPath, KeepsTheFirstLetterAndLowersTheRest)
{
    const TitleCase cases[] = {
        {"", ""},
        {"C:\\TOOLS\\ZEMKO.EXE", "Zemko"},
        {"c:\\a.b\\zemko.v2.exe", "zemko"},
        {"X:NAME", "Name"},
        {"ZEMKO", "Zemko"},
        {"zEMKO.EXE", "zemko"},
        {"Z.EXE", "Z"},
        {"C:\\Tools\\.hidden", ""},
        {"C:\\Tools\\1ZEMKO", "1zemko"},
        {"C:/tools/ZEMKO.EXE", "/tools/zemko"},
        {"\xC9LAN.EXE", "\xC9lan"},
        {"ZEMK\xC9.EXE", "Zemk\xC9"},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ApplicationTitleFromPath(c.path), c.expected);
    }
}

}  // namespace
