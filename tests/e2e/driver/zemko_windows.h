// The window classes by which the driver knows Zemko's windows.
#pragma once

namespace zemko_e2e {

inline constexpr wchar_t kMainWindowClass[] = L"TForm1";
inline constexpr wchar_t kUsageWindowClass[] = L"TForm2";
// The invisible window that carries the taskbar button.
inline constexpr wchar_t kApplicationWindowClass[] = L"TApplication";

}  // namespace zemko_e2e
