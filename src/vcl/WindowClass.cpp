#include "vcl/WindowClass.h"

#include "core/Exceptions.h"
#include "vcl/WideText.h"

TWindowClass::TWindowClass(std::string_view name, WNDPROC procedure, HICON icon)
    : name_(name), wideName_(Widen(name))
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = icon;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = wideName_.c_str();
    if (RegisterClassExW(&windowClass) == 0) {
        throw Exception("Cannot register the window class " + name_ + " (error " +
                        std::to_string(GetLastError()) + ")");
    }
}

TWindowClass::~TWindowClass()
{
    UnregisterClassW(wideName_.c_str(), GetModuleHandleW(nullptr));
}
