// The process's own environment variables, as the driver, the probe and the recorder read them.
#pragma once

#include <string>

namespace zemko_e2e {

// The value of the variable, empty when it is not set.
std::wstring EnvironmentVariable(const wchar_t* name);

}  // namespace zemko_e2e
