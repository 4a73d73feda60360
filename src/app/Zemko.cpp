// Zemko starts a list of programs one after another, a fixed pause apart or each once the one
// before it is ready, each from its own folder, and records every start in an always-on-top
// window.

#include "Unit1.h"
#include "Unit2.h"
#include "vcl/Application.h"
#include "vcl/DllSearch.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    LoadDllsFromTheSystemFolderOnly();
    TApplication Application;
    try {
        Application.CreateForm(Form1);
        Application.CreateForm(Form2);
        Application.Run();
    } catch (const std::exception& error) {
        Application.ShowException(error);
    }
    return 0;
}
