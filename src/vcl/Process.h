// Starting another program, or opening a file the way Explorer does.
#pragma once

#include "vcl/Handle.h"
#include "vcl/Timer.h"

#include <cstdint>
#include <string>
#include <vector>

// What a start gave: 0 or the system's error code, and the process that was started, when the
// system made one and said which. The shell does not always: a document may go to a program
// that was running already, and Wine names no process for a shortcut. Then the processes that
// the start call itself made, if any, stand for it.
struct TStartedProgram {
    unsigned long Error = 0;
    UniqueKernelHandle Process;
    std::vector<UniqueKernelHandle> MadeByTheCall;
};

// How a program is started beside its file and arguments.
struct TStartOptions {
    // Shown minimized, without taking the focus (SW_SHOWMINNOACTIVE, as a shortcut set to run
    // minimized): a program that ignores the show command it is given shows as it likes.
    bool Minimized = false;
    // Below normal priority, which what it starts inherits.
    bool LowPriority = false;
};

// Starts the file `fileName` (a full path) with its window shown, and does not wait for it.
// A program is started itself, blanks in its path included: its command line is the path in
// double quotes, then, when there are `arguments`, a blank and the arguments as they stand. A file the system cannot run as a program (a shortcut, a document, an
// Internet shortcut) is opened with its type's default action instead, as a double click in
// Explorer would: a shortcut starts its target with the shortcut's own arguments, folder and
// window state; `arguments` are handed to what the shell starts. A program that asks for administrator rights is handed to the shell too, which
// asks the user for consent. The shell shows no error dialog and has finished before this
// returns. The current folder becomes the working folder of what is started; a folder deeper
// than MAX_PATH characters, which the system cannot give a program, is given by its short name.
// Error is 0 when it started, otherwise the system's error code: from the start of the program,
// or from the shell when the file was handed to it (for example 1155, no application is
// associated with the file; 1223, the user declined to give administrator rights; 206, the
// folder is too deep for a program to start in, even by its short name).
// With `options`, the program is started so, or, through the shell, the shell is asked to show it
// so and the process it reports is lowered at once; where it reports none (under Wine, for a
// shortcut), nothing is lowered.
TStartedProgram StartProgram(const std::string& fileName, const std::string& arguments = {},
                             const TStartOptions& options = {});

// True once `process` has ended, or when there is no process.
bool HasEnded(const UniqueKernelHandle& process);

// Whether a started program is ready for input: its message loop has come to wait for input
// for the first time, or it has none (a console program), or it has ended. Answers at once.
bool ReadyForInput(const UniqueKernelHandle& process);

// Posts `tick` once `process` is ready for input, as ReadyForInput tells it, or once `longestMs`
// have passed, and again `againAfterMs` later (unless 0): a run paced by readiness then sees the
// moment of readiness, and the end of the span it waits after it, at once rather than at its
// next polls. The wait is on a thread of its own, with its own handle to the process, so that it
// holds up nothing and may outlive the caller's handle; where no thread can be made, nothing is
// posted and the polls alone see the program ready.
void PostWhenReadyForInput(const UniqueKernelHandle& process, TTickRequest tick, std::uint32_t longestMs,
                           std::uint32_t againAfterMs);
