#include "core/PathParts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PathCase {
    std::string path;
    std::string folder;
    std::string name;
};

TEST(PathParts, SplitsAtTheLastBackslashOrColon)
{
    const PathCase cases[] = {
        {"", "", ""},
        {"zemko.exe", "", "zemko.exe"},
        {"C:\\Tools\\zemko.exe", "C:\\Tools\\", "zemko.exe"},
        {"C:zemko.exe", "C:", "zemko.exe"},
        {"C:\\", "C:\\", ""},
        {"\\", "\\", ""},
        {"\\\\server\\share\\a.txt", "\\\\server\\share\\", "a.txt"},
        {"a:b\\c:d", "a:b\\c:", "d"},
        {"dir/sub/file", "", "dir/sub/file"},
        {"C:\\dir/file", "C:\\", "dir/file"},
        {"C:\\\xE9t\xE9\\\xFF.txt", "C:\\\xE9t\xE9\\", "\xFF.txt"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ExtractFilePath(c.path), c.folder);
        EXPECT_EQ(ExtractFileName(c.path), c.name);
    }
}

}  // namespace
