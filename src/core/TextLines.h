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

// Returns text without the UTF-8 byte-order mark (EF BB BF) that some editors put at the very
// start of a file. A mark anywhere else, or one cut short, is left as it stands.
std::string_view WithoutUtf8ByteOrderMark(std::string_view text);
