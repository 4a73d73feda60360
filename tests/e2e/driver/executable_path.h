// Where the running program's own file is.
#pragma once

#include <string>

namespace zemko_e2e {

// The full path of the running executable.
std::wstring ExecutablePath();

}  // namespace zemko_e2e
