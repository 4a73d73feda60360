// Finding and reading the windows of another process (driving them: remote_input.h; their
// pixels: screen_pixels.h). Texts are asked for in UTF-16: under Wine
// the ANSI messages come back garbled across processes. Every message sent to the other process
// has a timeout, so that a hung program fails the test instead of hanging it: a limit that only
// catches a hang, longer on an emulated machine.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zemko_e2e {

constexpr UINT kSendTimeoutMs = 2000;

std::vector<HWND> TopLevelWindowsOf(DWORD processId);
// All descendants, in the order EnumChildWindows gives them.
std::vector<HWND> ChildWindowsOf(HWND parent);

std::wstring ClassNameOf(HWND window);
// Compares the class name ignoring case: system classes read back as "ListBox", "Button".
bool HasClass(HWND window, std::wstring_view className);
// nullopt when the window did not answer in time or is gone.
std::optional<std::wstring> TextOf(HWND window);

// The first visible top-level window of the process with that class, or null.
HWND FindVisibleTopLevel(DWORD processId, std::wstring_view className);
// The first descendant of that class, or null.
HWND FindChild(HWND parent, std::wstring_view className);
std::vector<HWND> FindChildren(HWND parent, std::wstring_view className);

// The items as the list holds them now; nullopt when it did not answer in time or is gone.
std::optional<std::vector<std::wstring>> ListBoxItems(HWND listBox);

// The height of the list's lines; nullopt when it did not answer in time or is gone.
std::optional<int> ListBoxItemHeight(HWND listBox);

// Size of the client area.
SIZE ClientSizeOf(HWND window);
// The child's window rectangle (border included) in its parent's client coordinates.
RECT RectInParentClient(HWND child);

// The window holding the keyboard focus in the thread that owns `window`, or null.
HWND FocusedWindowOfThreadOf(HWND window);

// What a standard message box (dialog class "#32770") shows.
struct MessageBoxContents {
    HWND box = nullptr;
    std::wstring caption;
    std::wstring text;  // the visible static that is not an icon
    std::vector<HWND> buttons;  // visible buttons, left to right as enumerated
    std::vector<int> buttonIds;  // their dialog ids: IDOK, IDCANCEL...
    HWND icon = nullptr;  // the visible icon static holding an icon, or null
    HWND ButtonWithId(int id) const;
};
MessageBoxContents ReadMessageBox(HWND box);
// Visible message boxes of the process.
std::vector<HWND> MessageBoxesOf(DWORD processId);

}  // namespace zemko_e2e
