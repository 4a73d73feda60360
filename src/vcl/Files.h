// The program's command line, files and folders.
#pragma once

#include "core/StringList.h"

#include <optional>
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

// `name` in `folder`, with one backslash between them whether or not `folder` ends in one.
std::string PathInFolder(const std::string& folder, const std::string& name);

// The names of the files, not folders, in `folder`, in the order the system lists them; empty
// when there is no such folder. Throws EInOutError when the folder cannot be listed.
std::vector<std::string> FileNamesIn(const std::string& folder);

// A file's bytes, as they are; none when there is no such file. The file is opened for reading
// with others denied writing, as LoadFromFile opens it, and throws the same EFOpenError, naming
// the file by its name without its folder, when it cannot be opened; EInOutError when it cannot
// be read. Messages below name the file the same way.
std::optional<std::string> ReadFileBytes(const std::string& path);

// Puts a file of `bytes` in place of the file `path`, or makes it where there is none, in one
// step: the bytes are written whole to a new file of that folder first, and it then takes the old
// one's place (ReplaceFileW, which keeps the old file's attributes). Throws EInOutError
// "<name> could not be written: ..." when it fails, the old file as it was and the new one
// deleted: a read-only file, or one that another program holds open without letting it be
// deleted, is not replaced.
void ReplaceFileBytes(const std::string& path, const std::string& bytes);

// Deletes the file; one that is not there is no error. Throws EInOutError
// "<name> could not be deleted: ..." when it stays.
void DeleteFileIfPresent(const std::string& path);
