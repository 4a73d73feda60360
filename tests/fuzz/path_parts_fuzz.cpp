// Properties of ExtractFilePath, ExtractFileName and ApplicationTitleFromPath, on any bytes:
//  - folder and file name put together give the path back;
//  - the folder is empty or ends in '\' or ':', the file name holds neither, and taking either
//    part of a part changes nothing;
//  - the title is what PlainTitle below makes, a direct reading of AppTitle.h: the file name up
//    to its first '.', every letter but the first in ASCII lower case.
#include "core/AppTitle.h"
#include "core/PathParts.h"

#include "property.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

bool IsSeparator(char c) { return c == '\\' || c == ':'; }

std::string PlainTitle(std::string_view path)
{
    std::string name;
    for (const char c : path)
        if (IsSeparator(c))
            name.clear();
        else
            name += c;
    std::string title;
    for (const char c : name) {
        if (c == '.')
            break;
        const bool lowerable = !title.empty() && c >= 'A' && c <= 'Z';
        title += lowerable ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return title;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view path(reinterpret_cast<const char*>(data), size);
    const std::string folder = ExtractFilePath(path);
    const std::string name = ExtractFileName(path);

    Require(folder + name == path, "folder and name make the path", path);
    Require(folder.empty() || IsSeparator(folder.back()), "the folder ends in a separator", path);
    Require(name.find_first_of("\\:") == std::string::npos, "the name holds no separator", path);
    Require(ExtractFilePath(folder) == folder && ExtractFileName(folder).empty(),
            "the folder of a folder is itself", path);
    Require(ExtractFileName(name) == name && ExtractFilePath(name).empty(),
            "the name of a name is itself", path);
    Require(ApplicationTitleFromPath(path) == PlainTitle(path), "the title as the plain reading", path);
    return 0;
}
