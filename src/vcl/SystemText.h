// Texts that a system call writes into a buffer of the caller's.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>

// Runs `call(size, buffer)`, a call that fills a buffer of `size` characters with a text and
// returns the text's length when it fits, the size it needs (its final null counted) otherwise,
// and 0 on failure. The buffer starts at `firstSize` characters and grows to the size the call
// asks for until the text fits: the text, or none where the call fails.
template <typename Call>
std::optional<std::wstring> SystemText(Call call, std::size_t firstSize = MAX_PATH)
{
    std::wstring text(firstSize, L'\0');
    for (;;) {
        const DWORD length = call(static_cast<DWORD>(text.size()), text.data());
        if (length == 0) {
            return std::nullopt;
        }
        if (length < text.size()) {
            text.resize(length);
            return text;
        }
        text.resize(length);
    }
}
