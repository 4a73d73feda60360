#include "vcl/Dpi.h"

#include "vcl/Description.h"
#include "vcl/DeviceContext.h"
#include "vcl/SystemCall.h"

namespace {

// The DPI calls that need no device context came with Windows 10 1607.
using GetDpiForSystemCall = UINT(WINAPI*)();
using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiCall = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

}  // namespace

int ScaleToDpi(int value, int dpi)
{
    return MulDiv(value, dpi, DesignPixelsPerInch);
}

// Read without the screen's device context where the system can: making that context is the
// dearest part of the call at start-up.
int SystemDpi()
{
    if (const auto getDpiForSystem = LoadedSystemCall<GetDpiForSystemCall>(L"user32.dll",
                                                                          "GetDpiForSystem")) {
        return static_cast<int>(getDpiForSystem());
    }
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
