// What a failed start of a program means for what Zemko tries next.
#pragma once

// The system's answers to a program start that the shell can still carry out.
inline constexpr unsigned long ErrorBadExeFormat = 193;  // no program image: a document, a shortcut
inline constexpr unsigned long ErrorElevationRequired = 740;  // the program asks for administrator rights

// True when a file that CreateProcess would not start is to be opened through the shell, as
// Explorer would: a file that holds no program (opened with its type's default action), and a
// program whose manifest asks for administrator rights (the shell asks the user for consent).
// Every other error is the start's final answer.
bool OpensThroughTheShell(unsigned long startError);
