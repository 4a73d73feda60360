// Splitting of the process command line into arguments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Returns the arguments that follow the program's own name in commandLine.
//
// Arguments are read one at a time. Bytes 0x01..0x20 (blanks and control
// characters) separate arguments; bytes 0x80..0xFF are ordinary characters.
// Before an argument, any number of "" pairs (each possibly followed by more
// blanks) are skipped. Inside an argument a '"' opens a quoted stretch that
// runs to the next '"' or to the end of the text: the quotes are dropped and
// everything between them is kept, blanks and control characters included,
// joined to the characters around it (a"b c"d gives "ab cd").
// The first argument read is the program's name and is not returned; reading
// stops at the first argument that comes out empty. A NUL byte ends the text.
// Never throws except std::bad_alloc.
std::vector<std::string> CommandLineArguments(std::string_view commandLine);
