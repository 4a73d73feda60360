// Fonts made from a description.
#pragma once

#include "vcl/Description.h"
#include "vcl/Handle.h"

// Creates the font; `pixelsPerInch` scales its height from the 96-dpi design.
UniqueGdiObject CreateFontFrom(const TFontDescription& font, int pixelsPerInch);

// The font's own colour, or the system's text colour when the description names none.
COLORREF TextColorOf(const TFontDescription& font);
