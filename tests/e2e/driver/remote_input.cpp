#include "driver/remote_input.h"

#include <vector>

namespace zemko_e2e {

namespace {

LPARAM KeyLParam(UINT virtualKey, bool alt, bool release)
{
    const UINT scanCode = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
    LPARAM lParam = 1 | (static_cast<LPARAM>(scanCode) << 16);
    if (virtualKey == VK_HOME || virtualKey == VK_END) {
        lParam |= LPARAM{1} << 24;  // extended key
    }
    if (alt) {
        lParam |= LPARAM{1} << 29;
    }
    if (release) {
        lParam |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
    }
    return lParam;
}

INPUT KeyInput(UINT virtualKey, bool release)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(virtualKey);
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
    if (virtualKey == VK_HOME || virtualKey == VK_END) {
        input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    }
    if (release) {
        input.ki.dwFlags |= KEYEVENTF_KEYUP;
    }
    return input;
}

}  // namespace

void PostClick(HWND button)
{
    PostMessageW(button, BM_CLICK, 0, 0);
}

void PostKeyDown(HWND target, UINT virtualKey)
{
    PostMessageW(target, WM_KEYDOWN, virtualKey, KeyLParam(virtualKey, false, false));
}

void PostKeyUp(HWND target, UINT virtualKey)
{
    PostMessageW(target, WM_KEYUP, virtualKey, KeyLParam(virtualKey, false, true));
}

void PostAltKeyDown(HWND target, UINT virtualKey)
{
    PostMessageW(target, WM_SYSKEYDOWN, virtualKey, KeyLParam(virtualKey, true, false));
}

void TypeKeyHolding(UINT heldKey, UINT virtualKey)
{
    std::vector<INPUT> inputs;
    if (heldKey) {
        inputs.push_back(KeyInput(heldKey, false));
    }
    inputs.push_back(KeyInput(virtualKey, false));
    inputs.push_back(KeyInput(virtualKey, true));
    if (heldKey) {
        inputs.push_back(KeyInput(heldKey, true));
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

}  // namespace zemko_e2e
