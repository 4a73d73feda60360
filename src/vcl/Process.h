// Starting another program.
#pragma once

#include <string>

// Starts the program file `fileName` (a full path) with its window shown, and does not wait
// for it. The file named is the one started, blanks in its path included: its command line is
// the path in double quotes. The current folder becomes the program's working folder.
// Returns 0 when it started, otherwise the system's error code.
unsigned long StartProgram(const std::string& fileName);
