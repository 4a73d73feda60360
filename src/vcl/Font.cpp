#include "vcl/Font.h"

#include "core/Exceptions.h"
#include "vcl/Dpi.h"
#include "vcl/WideText.h"

namespace {

// MS Sans Serif is a bitmap font of Western characters, which the system does not link to the
// fonts of other scripts; its TrueType successor, drawn to the same metrics, is linked to them,
// so that a Cyrillic, Chinese or Japanese name shows as itself rather than as boxes.
std::wstring FaceToCreate(const std::string& name)
{
    return name == "MS Sans Serif" ? L"Microsoft Sans Serif" : Widen(name);
}

}  // namespace

UniqueGdiObject CreateFontFrom(const TFontDescription& font, int pixelsPerInch)
{
    // A negative height asks for that character height rather than that cell height.
    const int height = -ScaleToDpi(font.Height, pixelsPerInch);
    UniqueGdiObject handle(CreateFontW(height, 0, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL, FALSE,
                                       FALSE, FALSE, font.CharSet, OUT_DEFAULT_PRECIS,
                                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                       DEFAULT_PITCH | FF_DONTCARE, FaceToCreate(font.Name).c_str()));
    if (!handle) {
        throw EOutOfResources(std::string("Cannot create the font ") + font.Name);
    }
    return handle;
}

COLORREF TextColorOf(const TFontDescription& font)
{
    return font.Color.value_or(GetSysColor(COLOR_WINDOWTEXT));
}
