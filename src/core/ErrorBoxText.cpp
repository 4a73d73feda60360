#include "core/ErrorBoxText.h"

namespace {

// Punctuation such as '!' or ')' sorts below '.', so a byte comparison tells
// whether the sentence already has its own ending.
bool NeedsFullStop(std::string_view message)
{
    return !message.empty() &&
           static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.');
}

}  // namespace

std::string ErrorBoxText(std::string_view message)
{
    std::string text(message);
    if (NeedsFullStop(message))
        text += '.';
    return text;
}
