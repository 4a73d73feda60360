// The display scale: window descriptions are drawn in 96-dpi pixels and shown at the DPI of the
// monitor their window is on.
#pragma once

#include <windows.h>

// A figure of a window description (a place, a size, a font or item height) at `dpi`. Every
// figure is scaled by this one rule, so that the parts of a window keep their proportions.
int ScaleToDpi(int value, int dpi);

// The DPI of the monitor the window is on; the system's DPI on Windows before 10 1607, which
// has no DPI per window.
int DpiOfWindow(HWND window);

// The system's DPI: what a window is laid out for before it is on a monitor.
int SystemDpi();

// The outer frame of a window whose client area is `client`, with its caption and borders as
// large as they are drawn at `dpi`.
RECT FrameAroundClient(RECT client, DWORD style, DWORD exStyle, int dpi);
