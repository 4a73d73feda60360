#include "vcl/WindowClass.h"

#include "core/Exceptions.h"

TWindowClass::TWindowClass(const char* name, WNDPROC procedure, HICON icon) : name_(name)
{
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hIcon = icon;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name;
    if (RegisterClassExA(&windowClass) == 0) {
        throw Exception(std::string("Cannot register the window class ") + name + " (error " +
                        std::to_string(GetLastError()) + ")");
    }
}

TWindowClass::~TWindowClass()
{
    UnregisterClassA(name_.c_str(), GetModuleHandleA(nullptr));
}
