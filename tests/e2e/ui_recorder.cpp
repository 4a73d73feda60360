// zemko_ui_recorder: the DLL the driver hooks into Zemko's UI thread (WH_CALLWNDPROCRET), so that
// what Zemko shows is recorded inside its own process as it happens. Read from outside, the end
// of a quick run could go with the program before anyone looked; this record is complete once the
// process has ended, because every event is appended before the message it came from is done.
// It only looks: it never changes a message or its result, and nothing it meets is allowed to
// raise out of it. The record's format is in driver/ui_record_format.h.
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "driver/clock.h"
#include "driver/environment.h"
#include "driver/remote_window.h"
#include "driver/text.h"
#include "driver/ui_record_format.h"
#include "driver/unique_handle.h"
#include "driver/zemko_windows.h"

namespace zemko_e2e {
namespace {

std::string Escaped(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '\\': escaped += "\\\\"; break;
        case '\r': escaped += "\\r"; break;
        case '\n': escaped += "\\n"; break;
        default: escaped += c; break;
        }
    }
    return escaped;
}

// Opened and closed for each event: what is written is in the file before the program goes on,
// whenever it ends.
void Append(char kind, const std::string& fields)
{
    const std::wstring path = EnvironmentVariable(kUiRecordVariable);
    if (path.empty()) {
        return;
    }
    const UniqueFileHandle record(CreateFileW(path.c_str(), FILE_APPEND_DATA,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!record) {
        return;
    }
    std::string line(1, kind);
    line += '\t' + std::to_string(NowMs());
    if (!fields.empty()) {
        line += '\t' + fields;
    }
    line += "\r\n";
    DWORD written = 0;
    WriteFile(record.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

// Wine loads a hook's DLL for the call and frees it after, unless it stays loaded anyway: pinned,
// it is loaded once for the life of the process, and so is the first event written once.
bool PinAndAnnounce()
{
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
        reinterpret_cast<LPCWSTR>(&PinAndAnnounce), &self);
    Append(kRecorderRuns, {});
    return true;
}

bool IsInTheMainWindow(HWND control)
{
    HWND root = GetAncestor(control, GA_ROOT);
    return root && root != control && HasClass(root, kMainWindowClass);
}

bool IsTheMainList(HWND window)
{
    return window && HasClass(window, L"ListBox") && IsInTheMainWindow(window);
}

// An owner-drawn list without strings is given item data, not text.
bool HoldsText(HWND list)
{
    const LONG_PTR style = GetWindowLongPtrW(list, GWL_STYLE);
    return (style & LBS_HASSTRINGS) || !(style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE));
}

bool IsTopLevel(HWND window)
{
    return window && GetAncestor(window, GA_ROOT) == window;
}

void RecordLineAdded(const CWPRETSTRUCT& call)
{
    // Zemko adds its lines through the Unicode call.
    const auto* text = reinterpret_cast<const wchar_t*>(call.lParam);
    if (call.lResult < 0 || !text || !HoldsText(call.hwnd)) {
        return;
    }
    Append(kLineAdded, std::to_string(call.lResult) + '\t' + Escaped(ToUtf8(text)));
}

void RecordLineDeleted(const CWPRETSTRUCT& call)
{
    if (call.lResult >= 0) {
        Append(kLineDeleted, std::to_string(call.wParam));
    }
}

// Zemko gives its controls their texts through the Unicode call.
void RecordTextSet(const CWPRETSTRUCT& call)
{
    const auto* text = reinterpret_cast<const wchar_t*>(call.lParam);
    if (!call.lResult || !text || !call.hwnd || !IsInTheMainWindow(call.hwnd)) {
        return;
    }
    const auto handle = reinterpret_cast<std::uintptr_t>(call.hwnd);
    Append(kTextSet, std::to_string(handle) + '\t' + Escaped(ToUtf8(text)));
}

void RecordWindowShown(const CWPRETSTRUCT& call)
{
    const auto* position = reinterpret_cast<const WINDOWPOS*>(call.lParam);
    if (!position || !(position->flags & SWP_SHOWWINDOW) || !IsTopLevel(call.hwnd)) {
        return;
    }
    const auto handle = reinterpret_cast<std::uintptr_t>(call.hwnd);
    Append(kWindowShown, std::to_string(handle) + '\t' + ToUtf8(ClassNameOf(call.hwnd)));
}

void Record(const CWPRETSTRUCT& call)
{
    static const bool announced = PinAndAnnounce();
    static_cast<void>(announced);
    switch (call.message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
        if (IsTheMainList(call.hwnd)) {
            RecordLineAdded(call);
        }
        break;
    case LB_DELETESTRING:
        if (IsTheMainList(call.hwnd)) {
            RecordLineDeleted(call);
        }
        break;
    case LB_RESETCONTENT:
        if (IsTheMainList(call.hwnd)) {
            Append(kListCleared, {});
        }
        break;
    case WM_SETTEXT:
        RecordTextSet(call);
        break;
    case WM_WINDOWPOSCHANGED:
        RecordWindowShown(call);
        break;
    default:
        break;
    }
}

}  // namespace
}  // namespace zemko_e2e

extern "C" __declspec(dllexport) LRESULT CALLBACK RecordUiMessage(
    int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION && lParam) {
        // An exception must not unwind into the program's window procedure: a lost event shows
        // in the test that misses it, a fault would end the program.
        try {
            zemko_e2e::Record(*reinterpret_cast<const CWPRETSTRUCT*>(lParam));
        } catch (...) {
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
