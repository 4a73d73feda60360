// Where the program takes the DLLs it loads by name from.
#pragma once

#include <windows.h>

// Limits the search for a DLL loaded by name, and for what that DLL loads in turn, to the system
// folder. Windows otherwise looks in the program's own folder first and, on older systems, in
// the working folder: a DLL dropped beside a downloaded program, under the name of one it loads
// late, would run inside it. The program calls this first, before any window or DLL. On systems
// without the call (Vista, and 7 without its update) the working folder at least is taken off
// the search.
void LoadDllsFromTheSystemFolderOnly();

// LoadLibrary for a DLL of the system folder, and its own imports from there. Null, with the
// system's error code, when it cannot be loaded.
HMODULE LoadSystemDll(const wchar_t* name);
