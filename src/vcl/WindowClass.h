// A registered window class, unregistered when the owner goes.
#pragma once

#include <windows.h>

#include <string>

class TWindowClass {
public:
    // Registers `name` with the program's window procedure, the button-face background and
    // the given icon (null: none).
    TWindowClass(const char* name, WNDPROC procedure, HICON icon);
    ~TWindowClass();
    TWindowClass(const TWindowClass&) = delete;
    TWindowClass& operator=(const TWindowClass&) = delete;

    const char* Name() const { return name_.c_str(); }

private:
    std::string name_;
};
