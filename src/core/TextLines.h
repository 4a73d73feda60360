// Splitting of a text file's contents into lines.
#pragma once

#include <functional>
#include <string_view>

// Calls onLine with each line of text in turn, so that the caller keeps the lines in its own
// container without a second copy of them all. A line ends at CR, LF or CR LF (LF CR is two
// line ends); a NUL byte ends the text. Lines are passed as they stand, without their line end
// and untrimmed. Empty lines are kept, but a line end at the very end of the text adds no empty
// line: "a\r\n" gives "a", "\n" gives "", "" gives none.
void ForEachLine(std::string_view text, const std::function<void(std::string_view)>& onLine);

