// Reading the text of a file a user wrote, in whichever encoding the editor saved it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// Converts text in the system's ANSI code page to UTF-8.
using AnsiDecoder = std::function<std::string(std::string_view)>;

// How the file's bytes are read, told by how the file opens: a mark, or without one, whether the
// bytes up to the first NUL are well-formed UTF-8 (see DecodeText).
enum class TTextEncoding { Utf8WithMark, Utf16LittleEndian, Utf16BigEndian, Utf8, Ansi };

TTextEncoding TextEncodingOf(std::string_view bytes);
// The bytes that open a file of that encoding; empty for the two without a mark.
std::string_view EncodingMark(TTextEncoding encoding);

// Returns the file's text as UTF-8, chosen by how the file opens:
//  - EF BB BF (UTF-8's mark): the rest is UTF-8; ill-formed parts become U+FFFD (see ValidUtf8);
//  - FF FE: UTF-16 little-endian; FE FF: UTF-16 big-endian. An unpaired surrogate becomes
//    U+FFFD, and so does a last byte left over from an odd count;
//  - no mark: the bytes up to the first NUL, UTF-8 when they are well-formed UTF-8 (plain ASCII
//    among them), otherwise what fromAnsi makes of them, as files were read before editors
//    wrote UTF-8.
// The mark is not part of the text. A NUL character after a UTF-8 or UTF-16 mark is kept: the
// reading of the lines ends the text there.
// The bytes are taken by value: well-formed UTF-8, the usual file, comes back in their own
// buffer, not in a copy of a text that may be megabytes long.
std::string DecodeText(std::string bytes, const AnsiDecoder& fromAnsi);
