// Driving another process's windows as the user would: clicks and keys.
#pragma once

#include <windows.h>

namespace zemko_e2e {

// Posted, not sent: the target's own message loop then handles them, dialog keys included.
void PostClick(HWND button);
void PostKeyDown(HWND target, UINT virtualKey);
void PostKeyUp(HWND target, UINT virtualKey);
// A key pressed with Alt held comes as WM_SYSKEYDOWN with the context bit set.
void PostAltKeyDown(HWND target, UINT virtualKey);

// Types a key as the keyboard would, to whatever window has the focus in the foreground, with
// `heldKey` (VK_SHIFT, VK_CONTROL, VK_MENU, or 0 for none) down around it. Unlike posted keys,
// the receiver sees the modifier in its key state.
void TypeKeyHolding(UINT heldKey, UINT virtualKey);

}  // namespace zemko_e2e
