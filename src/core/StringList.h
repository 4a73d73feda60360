// An ordered list of strings (UTF-8), e.g. the programs left to start.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

// Unsorted; duplicates are kept. Removing the first entry takes constant
// time, so the list can be consumed from the front.
class TStringList {
public:
    void Add(std::string s);

    std::size_t Count() const noexcept;
    bool Empty() const noexcept;

    // Returns the entry at index; index must be below Count().
    const std::string& operator[](std::size_t index) const;
    std::string& operator[](std::size_t index);

    // Removes the entry at index; index must be below Count().
    void Delete(std::size_t index);

    void Clear() noexcept;

    // Replaces the contents with the lines of text (see ForEachLine).
    void SetText(std::string_view text);

private:
    std::deque<std::string> items_;
};
