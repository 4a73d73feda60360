// Starting another program, or opening a file the way Explorer does.
#pragma once

#include <string>

// Starts the file `fileName` (a full path) with its window shown, and does not wait for it.
// A program is started itself, blanks in its path included: its command line is the path in
// double quotes. A file the system cannot run as a program (a shortcut, a document, an
// Internet shortcut) is opened with its type's default action instead, as a double click in
// Explorer would: a shortcut starts its target with the shortcut's own arguments, folder and
// window state. A program that asks for administrator rights is handed to the shell too, which
// asks the user for consent. The shell shows no error dialog and has finished before this
// returns. The current folder becomes the working folder of what is started; a folder deeper
// than MAX_PATH characters, which the system cannot give a program, is given by its short name.
// Returns 0 when it started, otherwise the system's error code: from the start of the program,
// or from the shell when the file was handed to it (for example 1155, no application is
// associated with the file; 1223, the user declined to give administrator rights; 206, the
// folder is too deep for a program to start in, even by its short name).
unsigned long StartProgram(const std::string& fileName);
