// The command lines of Windows' Run keys, read as Windows starts them, and the lines of Zemko.CFG
// that start the same program with the same arguments.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// What reading a command line asks of the system.
struct TProgramLookup {
    // True when `path`, its %NAME%s expanded already, names an existing file, not a folder.
    std::function<bool(const std::string& path)> FileExists;
    // `text` with its %NAME%s expanded, as Windows expands a Run value; a name that is not set
    // stays as written.
    std::function<std::string(std::string_view text)> Expand;
    // The full path that Windows' search for a program finds for a bare name (no folder, no
    // drive) in the system folders, ".exe" added when the name has no extension; none when it
    // finds nothing.
    std::function<std::optional<std::string>(const std::string& name)> SearchSystemFolders;
};

// A program and the arguments a Run value starts it with.
struct TStartupCommand {
    // As written, %NAME%s kept; for a bare name, the full path the search found.
    std::string Program;
    // What follows the program after its blanks, as written; empty when nothing does.
    std::string Arguments;
};

// Why a Run value starts nothing that Zemko could start in its place.
enum class TCommandFault {
    Empty,          // nothing but blanks
    UnclosedQuote,  // it opens with a quote that never closes
    NoProgram,      // no part of it names an existing program
};

// What a Run value was read as: Command, or Fault when there is none.
struct TCommandReading {
    std::optional<TStartupCommand> Command;
    TCommandFault Fault = TCommandFault::NoProgram;
};

// Reads a Run value, UTF-8, as Windows starts it. Blanks are spaces and tabs; those in front
// are skipped.
//  - A value that opens with a quote: the program is the text up to the next quote, and the
//    arguments what follows it after its blanks. UnclosedQuote when no quote closes it.
//  - Otherwise the program is the longest part of the value that ends before a blank, or at its
//    end, and names an existing file (its %NAME%s expanded, a bare name searched for), so that
//    a decoy at a shorter part ("C:\Program" beside "C:\Program Files\X\x.exe") is never what
//    is started; the arguments are what follows it after its blanks.
//    A part that holds a quote is never the program: no file name can hold one.
// NoProgram when the program so read names no existing file (a quoted bare name is searched
// for too; an empty one, or one that expands to nothing, names none). A part whose expansion
// is a bare name (no '\\', '/' or ':') is searched for, any other must exist as a file. Quotes
// in the arguments are handed on as written, as Windows does. The lookup is asked only for
// parts that end before a blank or at the end (or for the quoted name), each at most once,
// longest first, and for none after the first that names a file.
TCommandReading ReadRunCommand(std::string_view value, const TProgramLookup& lookup);

// The line of Zemko.CFG that starts the command: the program between quotes, then a blank and
// the arguments when there are some. ParseRunItem reads it back as that program and those
// arguments for every command that ReadRunCommand reads (a program without a quote, arguments
// that do not begin with a blank). A line end in the arguments stays in the line, which then is
// no single line of Zemko.CFG: such a command has no line there.
std::string ConfigLineFor(const TStartupCommand& command);
