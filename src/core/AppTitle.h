// The application's title, as shown on the taskbar and in message boxes.
#pragma once

#include <string>
#include <string_view>

// Returns the title made from the executable's path: its file name without
// the folder, cut before the first '.', with every letter after the first
// turned to ASCII lower case and the first left as it is.
// "C:\TOOLS\ZEMKO.EXE" gives "Zemko"; "" gives "".
std::string ApplicationTitleFromPath(std::string_view exePath);
