// Wording of the message shown in the error box.
#pragma once

#include <string>
#include <string_view>

// Returns message (UTF-8) ending in a full stop: "." is appended when its last
// character's code is above that of '.' (0x2E): letters, digits, accented
// letters, any character beyond ASCII. The last byte tells: a non-ASCII
// character ends in a byte of 0x80 or above. A message that is empty or
// already ends in '.', '!', ',', ')' or any other character up to 0x2E is
// returned unchanged.
std::string ErrorBoxText(std::string_view message);
