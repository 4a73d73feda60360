#include "vcl/Dpi.h"

#include "vcl/Description.h"
#include "vcl/DeviceContext.h"

namespace {

// The per-window DPI calls came with Windows 10 1607: they are looked up, so that the program
// still starts on the older systems its manifest names. user32 is in every process that has a
// window.
template <typename Call>
Call User32Call(const char* name)
{
    const FARPROC call = GetProcAddress(GetModuleHandleW(L"user32.dll"), name);
    return reinterpret_cast<Call>(reinterpret_cast<void*>(call));
}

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
    if (const auto getDpiForWindow = User32Call<GetDpiForWindowCall>("GetDpiForWindow")) {
        return static_cast<int>(getDpiForWindow(window));
    }
    return SystemDpi();
}

RECT FrameAroundClient(RECT client, DWORD style, DWORD exStyle, int dpi)
{
    if (const auto adjust = User32Call<AdjustWindowRectExForDpiCall>("AdjustWindowRectExForDpi")) {
        adjust(&client, style, FALSE, exStyle, static_cast<UINT>(dpi));
    } else {
        AdjustWindowRectEx(&client, style, FALSE, exStyle);
    }
    return client;
}
