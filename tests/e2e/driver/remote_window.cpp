#include "driver/remote_window.h"

#include <algorithm>
#include <utility>

#include "driver/text.h"
#include "emulation.h"

namespace zemko_e2e {

namespace {

struct WindowsOfProcess {
    DWORD processId;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectIfOfProcess(HWND window, LPARAM context)
{
    auto* search = reinterpret_cast<WindowsOfProcess*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId) {
        search->found.push_back(window);
    }
    return TRUE;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM context)
{
    reinterpret_cast<std::vector<HWND>*>(context)->push_back(window);
    return TRUE;
}

// Without SMTO_ABORTIFHUNG: Wine takes a thread that has not looked at its messages for five
// seconds as hung and fails the call at once, and on an emulated machine a program busy starting
// up, or starting a program, is that long away from its messages without being hung.
std::optional<LRESULT> SendWithTimeout(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_BLOCK,
            zemko_test::HangTimeout(kSendTimeoutMs), &result)) {
        return std::nullopt;
    }
    return static_cast<LRESULT>(result);
}

bool IsIconStatic(HWND window)
{
    return HasClass(window, L"Static") &&
        (GetWindowLongPtrW(window, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
}

bool HoldsIcon(HWND iconStatic)
{
    const std::optional<LRESULT> icon = SendWithTimeout(iconStatic, STM_GETICON, 0, 0);
    return icon && *icon != 0;
}

}  // namespace

std::vector<HWND> TopLevelWindowsOf(DWORD processId)
{
    WindowsOfProcess search{processId, {}};
    EnumWindows(CollectIfOfProcess, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<HWND> ChildWindowsOf(HWND parent)
{
    std::vector<HWND> children;
    EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&children));
    return children;
}

std::wstring ClassNameOf(HWND window)
{
    std::wstring name(256, L'\0');  // class names are at most 256 characters
    name.resize(GetClassNameW(window, name.data(), static_cast<int>(name.size())));
    return name;
}

bool HasClass(HWND window, std::wstring_view className)
{
    return EqualsIgnoringAsciiCase(ClassNameOf(window), className);
}

std::optional<std::wstring> TextOf(HWND window)
{
    const std::optional<LRESULT> length = SendWithTimeout(window, WM_GETTEXTLENGTH, 0, 0);
    if (!length) {
        return std::nullopt;
    }
    std::wstring text(static_cast<size_t>(*length) + 1, L'\0');
    const std::optional<LRESULT> copied =
        SendWithTimeout(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    if (!copied) {
        return std::nullopt;
    }
    text.resize(std::min<size_t>(static_cast<size_t>(*copied), text.size() - 1));
    return text;
}

HWND FindVisibleTopLevel(DWORD processId, std::wstring_view className)
{
    for (HWND window : TopLevelWindowsOf(processId)) {
        if (IsWindowVisible(window) && HasClass(window, className)) {
            return window;
        }
    }
    return nullptr;
}

std::vector<HWND> FindChildren(HWND parent, std::wstring_view className)
{
    std::vector<HWND> found;
    for (HWND child : ChildWindowsOf(parent)) {
        if (HasClass(child, className)) {
            found.push_back(child);
        }
    }
    return found;
}

HWND FindChild(HWND parent, std::wstring_view className)
{
    const std::vector<HWND> found = FindChildren(parent, className);
    return found.empty() ? nullptr : found.front();
}

std::optional<std::vector<std::wstring>> ListBoxItems(HWND listBox)
{
    const std::optional<LRESULT> count = SendWithTimeout(listBox, LB_GETCOUNT, 0, 0);
    if (!count || *count == LB_ERR) {
        return std::nullopt;
    }
    std::vector<std::wstring> items;
    for (LRESULT index = 0; index < *count; ++index) {
        const std::optional<LRESULT> length = SendWithTimeout(listBox, LB_GETTEXTLEN, index, 0);
        if (!length || *length == LB_ERR) {
            return std::nullopt;
        }
        std::wstring item(static_cast<size_t>(*length) + 1, L'\0');
        const std::optional<LRESULT> copied =
            SendWithTimeout(listBox, LB_GETTEXT, index, reinterpret_cast<LPARAM>(item.data()));
        if (!copied || *copied == LB_ERR) {
            return std::nullopt;
        }
        item.resize(static_cast<size_t>(*copied));
        items.push_back(std::move(item));
    }
    return items;
}

SIZE ClientSizeOf(HWND window)
{
    RECT client = {};
    GetClientRect(window, &client);
    return SIZE{client.right - client.left, client.bottom - client.top};
}

std::optional<int> ListBoxItemHeight(HWND listBox)
{
    const std::optional<LRESULT> height = SendWithTimeout(listBox, LB_GETITEMHEIGHT, 0, 0);
    if (!height || *height == LB_ERR) {
        return std::nullopt;
    }
    return static_cast<int>(*height);
}

RECT RectInParentClient(HWND child)
{
    RECT rect = {};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

HWND FocusedWindowOfThreadOf(HWND window)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) {
        return nullptr;
    }
    return info.hwndFocus;
}

HWND MessageBoxContents::ButtonWithId(int id) const
{
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttonIds[i] == id) {
            return buttons[i];
        }
    }
    return nullptr;
}

MessageBoxContents ReadMessageBox(HWND box)
{
    MessageBoxContents contents;
    contents.box = box;
    contents.caption = TextOf(box).value_or(L"");
    for (HWND child : ChildWindowsOf(box)) {
        if (!IsWindowVisible(child)) {
            continue;
        }
        if (HasClass(child, L"Button")) {
            contents.buttons.push_back(child);
            contents.buttonIds.push_back(GetDlgCtrlID(child));
        } else if (IsIconStatic(child)) {
            if (HoldsIcon(child)) {
                contents.icon = child;
            }
        } else if (HasClass(child, L"Static")) {
            contents.text = TextOf(child).value_or(L"");
        }
    }
    return contents;
}

std::vector<HWND> MessageBoxesOf(DWORD processId)
{
    std::vector<HWND> boxes;
    for (HWND window : TopLevelWindowsOf(processId)) {
        if (IsWindowVisible(window) && HasClass(window, L"#32770")) {
            boxes.push_back(window);
        }
    }
    return boxes;
}

}  // namespace zemko_e2e
