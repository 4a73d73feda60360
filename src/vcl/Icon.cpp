#include "vcl/Icon.h"

UniqueIcon LoadIconResource(int id)
{
    return UniqueIcon(static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id),
                                                    IMAGE_ICON, 0, 0, LR_DEFAULTSIZE)));
}
