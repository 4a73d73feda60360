#include "core/StringList.h"

#include "core/TextLines.h"

#include <utility>

void TStringList::Add(std::string s) { items_.push_back(std::move(s)); }

std::size_t TStringList::Count() const noexcept { return items_.size(); }

bool TStringList::Empty() const noexcept { return items_.empty(); }

const std::string& TStringList::operator[](std::size_t index) const { return items_[index]; }

std::string& TStringList::operator[](std::size_t index) { return items_[index]; }

// A deque erases its first element without moving the others, which keeps
// draining the list from the front linear overall.
void TStringList::Delete(std::size_t index)
{
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
}

void TStringList::Clear() noexcept { items_.clear(); }

// Straight into the list: a large file's lines are not held twice on the way.
void TStringList::SetText(std::string_view text)
{
    items_.clear();
    ForEachLine(text, [this](std::string_view line) { items_.emplace_back(line); });
}
