// Shortcuts (.lnk files), read the way Explorer reads them.
#pragma once

#include <optional>
#include <string>

// True for a file name that ends in ".lnk", in any case: the type Windows opens as a shortcut.
bool IsShortcutFileName(const std::string& name);

// The file the shortcut `path` starts, its full path as the shortcut's Properties show it under
// "Target", environment names expanded. None when the file cannot be read as a shortcut, or when
// its target is no file (a folder of the Control Panel, say). The target is read as it is
// stored: a target that has moved is not searched for.
std::optional<std::string> ShortcutTarget(const std::string& path);

// The working folder the shortcut `path` starts its target in, as stored: empty when it names
// none. None when the file cannot be read as a shortcut.
std::optional<std::string> ShortcutWorkingFolder(const std::string& path);

// Makes the shortcut `path` (written over any file of that name) to the file `target`, started
// in `workingFolder`. Throws EInOutError "<path> could not be made: ..." with the shell's error.
void MakeShortcut(const std::string& path, const std::string& target, const std::string& workingFolder);
