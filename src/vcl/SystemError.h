// The system's error codes, as the messages that tell the user what failed.
#pragma once

#include "core/Exceptions.h"

#include <string>

// The system's own text for an error code (FormatMessageW), without its line end; empty when the
// system has none.
std::string SystemErrorText(unsigned long code);
// The EInOutError for a system call that failed with `code` (a system error code, or an HRESULT
// that is not one): "<what>: <the system's text> (error <code>)", the code in decimal, an HRESULT
// in hexadecimal; "<what> (error <code>)" when the system has no text for it.
EInOutError SystemCallError(const std::string& what, unsigned long code);
