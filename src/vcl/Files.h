// The program's command line, files and folders.
#pragma once

#include "core/StringList.h"

#include <string>
#include <vector>

// The arguments the program was started with, its own name not included (see
// CommandLineArguments).
std::vector<std::string> ProgramArguments();

// True when a file, not a folder, of that name exists. "*" and "?" are not patterns here: a
// name holding them is never a file. A relative name is looked up from the current folder.
bool FileExists(const std::string& name);

// The full path that `name` stands for, resolved against the current folder.
std::string ExpandFileName(const std::string& name);

// `path` by its short (8.3) name, or as it is where the volume keeps no short names or the path
// does not exist.
std::string ShortPathName(const std::string& path);

// The current folder, as a full path.
std::string GetCurrentDir();
// Changes the current folder; throws EInOutError with the system's error code on failure.
void SetCurrentDir(const std::string& folder);

// Replaces the list with the lines of the file (see ForEachLine), its text read in the encoding
// its editor saved it in (see DecodeText: UTF-8 or UTF-16 by their marks, UTF-8 without one, or
// the system's ANSI code page). The file is opened for reading with others denied writing; throws
// EFOpenError "Impossible d'ouvrir le fichier <name>" when it cannot be opened, and
// EInOutError when it cannot be read.
void LoadFromFile(TStringList& list, const std::string& fileName);
