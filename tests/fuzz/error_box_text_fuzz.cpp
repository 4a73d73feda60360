// Properties of ErrorBoxText, on any bytes:
//  - the message is kept whole, and at most a '.' is added;
//  - the '.' is added exactly when the message is not empty and its last byte, unsigned, is
//    above 0x2E, so accented letters get one and punctuation keeps its own;
//  - the text made is final: making it again changes nothing.
#include "core/ErrorBoxText.h"

#include "property.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view message(reinterpret_cast<const char*>(data), size);
    const std::string text = ErrorBoxText(message);

    const bool wantsFullStop = size > 0 && data[size - 1] > 0x2E;
    Require(text == std::string(message) + (wantsFullStop ? "." : ""), "a full stop exactly when due",
            message);
    Require(ErrorBoxText(text) == text, "the text is final", message);
    return 0;
}
