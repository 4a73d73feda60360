// Calls that newer Windows versions added, looked up at run time rather than
// linked, so that the program still starts on the older systems its manifest
// names.
#pragma once

#include <windows.h>

// The call `name` of the system DLL `dll`, which the process has loaded already
// (kernel32, and user32 in every process that has a window); null where the
// system lacks it.
template <typename Call>
Call LoadedSystemCall(const wchar_t *dll, const char *name) {
  const HMODULE module = GetModuleHandleW(dll);
  if (module == nullptr) {
    return nullptr;
  }
  return reinterpret_cast<Call>(
      reinterpret_cast<void *>(GetProcAddress(module, name)));
}
