#include "core/AppTitle.h"

#include "core/AsciiCase.h"
#include "core/PathParts.h"

namespace {

std::string UpToFirstDot(const std::string& name) { return name.substr(0, name.find('.')); }

}  // namespace

std::string ApplicationTitleFromPath(std::string_view exePath)
{
    std::string title = UpToFirstDot(ExtractFileName(exePath));
    if (title.size() > 1)
        title.replace(1, std::string::npos, LowerCase(std::string_view(title).substr(1)));
    return title;
}
