#include "driver/screen_pixels.h"

#include <algorithm>
#include <vector>

#include "driver/unique_handle.h"
#include "vcl/DeviceContext.h"

namespace zemko_e2e {

namespace {

// The screen pixels under `rect` as 32-bit BGRX values, top row first.
std::vector<RGBQUAD> ScreenPixels(const RECT& rect)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) {
        return {};
    }
    const TWindowDC screen(nullptr);
    const UniqueMemoryDc memory(CreateCompatibleDC(screen.Get()));
    const UniqueGdiObject bitmap(CreateCompatibleBitmap(screen.Get(), width, height));
    if (!screen.Get() || !memory || !bitmap) {
        return {};
    }
    {
        const TSelectedObject selected(memory.Get(), bitmap.Get());
        BitBlt(memory.Get(), 0, 0, width, height, screen.Get(), rect.left, rect.top, SRCCOPY);
    }
    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof(format.bmiHeader);
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    std::vector<RGBQUAD> pixels(static_cast<size_t>(width) * height);
    const auto pixelsOf = static_cast<HBITMAP>(bitmap.Get());
    if (!GetDIBits(memory.Get(), pixelsOf, 0, height, pixels.data(), &format, DIB_RGB_COLORS)) {
        return {};
    }
    return pixels;
}

bool IsStrongRed(const RGBQUAD& pixel)
{
    return pixel.rgbRed >= 150 && pixel.rgbGreen <= 90 && pixel.rgbBlue <= 90;
}

}  // namespace

double ShareOfRedPixels(HWND window)
{
    RECT rect = {};
    GetWindowRect(window, &rect);
    const std::vector<RGBQUAD> pixels = ScreenPixels(rect);
    if (pixels.empty()) {
        return 0.0;
    }
    const auto red = std::count_if(pixels.begin(), pixels.end(), IsStrongRed);
    return static_cast<double>(red) / static_cast<double>(pixels.size());
}

}  // namespace zemko_e2e
