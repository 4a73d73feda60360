// Lines added to Zemko.CFG and taken out again, every other byte of the file left as the user
// wrote it, in the encoding the user's editor saved it in.
#pragma once

#include "core/TextDecoding.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The system's ANSI code page, both ways.
struct TAnsiCodec {
    AnsiDecoder FromAnsi;
    // The UTF-8 text in the code page; none when a character of it has no place there (no
    // "best fit" look-alike counts).
    std::function<std::optional<std::string>(std::string_view utf8)> ToAnsi;
};

// The bytes of Zemko.CFG with `lines` (UTF-8, each without CR, LF or NUL; an ill-formed part is
// written as U+FFFD) added after its last line, read as Zemko reads the file (see DecodeText,
// ForEachLine):
//  - the new lines are in the file's encoding: after a UTF-8 mark, or in a file whose text is
//    well-formed UTF-8 (an empty file included), UTF-8; after a UTF-16 mark, UTF-16 of the
//    mark's byte order; otherwise the ANSI code page. Where a line does not fit the code page,
//    or UTF-16 text ends halfway through a unit, the whole file is written again as UTF-8 with
//    its mark, every line's text unchanged, a NUL and what followed it decoded too;
//  - they end as the file's first line does (CR LF, LF or CR), CR LF when no line ends yet;
//    an empty first one that would end with LF right after a last line that ends with a lone CR
//    ends with CR LF, or the two would read as one line end;
//  - a last line without a line end gets one before them;
//  - in a file with a NUL (after which Zemko reads nothing) they come before the NUL, and what
//    follows the NUL stays as it was;
//  - a file without a mark whose first line would then open with U+FEFF gets UTF-8's mark in
//    front, or the reading would take the character for the mark.
// Every other byte stays where it was. No lines, no change.
std::string AddConfigLines(std::string_view bytes, const std::vector<std::string>& lines, const TAnsiCodec& codec);

// What taking lines out of Zemko.CFG made of it.
struct TConfigRemoval {
    std::string Bytes;
    // For each line asked for, whether a line of the file was taken out for it.
    std::vector<bool> Removed;
};

// The bytes of Zemko.CFG without one line of the file for each of `lines` (as AddConfigLines
// takes them): the first line not taken out yet that is that line as written, or that line with
// options written in front of it (a line that ParseRunItem reads as an entry whose Text is that
// line). A line taken out goes with its line end, but where a lone CR before it would then meet
// the LF of an empty line after it and end one line where there were two, the LF of its line
// end stays to end the line before it with the CR. Lines after a NUL are never taken out;
// every other byte stays as it was, and every other line reads the same. For that, a file
// without a mark whose lines left would open with U+FEFF gets UTF-8's mark in front, and an
// ANSI file whose lines left would be read as UTF-8 or by a mark is written again as UTF-8
// with its mark, as AddConfigLines writes one.
TConfigRemoval RemoveConfigLines(std::string_view bytes, const std::vector<std::string>& lines,
                                 const TAnsiCodec& codec);
