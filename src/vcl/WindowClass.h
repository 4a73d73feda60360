// A registered window class, unregistered when the owner goes.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

class TWindowClass {
public:
    // Registers `name` with the program's window procedure, the button-face background and
    // the given icon (null: none).
    TWindowClass(std::string_view name, WNDPROC procedure, HICON icon);
    ~TWindowClass();
    TWindowClass(const TWindowClass&) = delete;
    TWindowClass& operator=(const TWindowClass&) = delete;

    const std::string& Name() const { return name_; }

private:
    std::string name_;
    std::wstring wideName_;
};
