#include "vcl/Dpi.h"

#include "vcl/Description.h"
#include "vcl/DeviceContext.h"
#include "vcl/SystemCall.h"

namespace {

// The per-window DPI calls came with Windows 10 1607.
using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiCall = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

}  // namespace

int ScaleToDpi(int value, int dpi)
{
    return MulDiv(value, dpi, DesignPixelsPerInch);
}

int SystemDpi()
{
    const TWindowDC screen(nullptr);
    return GetDeviceCaps(screen.Get(), LOGPIXELSY);
}

int DpiOfWindow(HWND window)
{
    if (const auto getDpiForWindow = LoadedSystemCall<GetDpiForWindowCall>(L"user32.dll",
                                                                          "GetDpiForWindow")) {
        return static_cast<int>(getDpiForWindow(window));
    }
    return SystemDpi();
}

RECT FrameAroundClient(RECT client, DWORD style, DWORD exStyle, int dpi)
{
    if (const auto adjust = LoadedSystemCall<AdjustWindowRectExForDpiCall>(
            L"user32.dll", "AdjustWindowRectExForDpi")) {
        adjust(&client, style, FALSE, exStyle, static_cast<UINT>(dpi));
    } else {
        AdjustWindowRectEx(&client, style, FALSE, exStyle);
    }
    return client;
}
