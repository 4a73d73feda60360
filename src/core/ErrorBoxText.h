// Wording of the message shown in the error box.
#pragma once

#include <string>
#include <string_view>

// Returns message ending in a full stop: "." is appended when the last byte,
// taken as unsigned, is above '.' (0x2E): letters, digits, accented
// letters. A message that is empty or already ends in '.', '!', ',', ')' or
// any other byte up to 0x2E is returned unchanged.
std::string ErrorBoxText(std::string_view message);
