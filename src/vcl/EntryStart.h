// Starting one entry of a run from its own folder, and telling whether its program runs already.
#pragma once

#include "vcl/HandOver.h"
#include "vcl/Process.h"

#include <functional>
#include <string>

// What came of starting an entry.
struct TEntryStart {
    // A file of the entry's name exists, looked up from the current folder.
    bool Found = false;
    // 0 when the program started, otherwise the system's error code (see StartProgram).
    unsigned long Error = 0;
    // What the start handed over to.
    THandOver Program;
};

// Takes what a start gave, while the current folder is still the program's: a failure to go
// back to the folder before comes after it, as it always did.
using TTakeStart = std::function<void(TEntryStart)>;

// Starts the file `file` (see StartProgram) with `arguments` and `options`, from the folder that
// holds it, and
// hands what came of it to `take`. The file is looked up once, from the current folder, and
// started by its full path; a name without a folder starts from the current folder. When no such
// file exists, `take` learns that and nothing else happens.
// The current folder is the program's while it starts and `take` runs, and the one before once
// this returns, on every path: an exception from `take` leaves it as it was too. Throws
// EInOutError when the program's folder cannot be entered (nothing is started then and `take`
// is not called), or when the folder before cannot be entered again once `take` has run.
void StartFromItsFolder(const std::string& file, const std::string& arguments, const TStartOptions& options,
                        const TTakeStart& take);

// True when the file `file`, looked up from the current folder, is a program that runs in this
// session already (see RunsInThisSession), or a shortcut whose target does. A document or a
// script never does: no process is started from its file. False when there is no such file.
bool EntryRunsAlready(const std::string& file);
