// Reading what the screen shows of another process's window.
#pragma once

#include <windows.h>

namespace zemko_e2e {

// Share (0..1) of the pixels on screen inside `window` that are a strong red, as in the error icon.
double ShareOfRedPixels(HWND window);

}  // namespace zemko_e2e
