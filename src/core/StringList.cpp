#include "core/StringList.h"

#include "core/TextLines.h"

#include <iterator>
#include <utility>
#include <vector>

void TStringList::Add(std::string s) { items_.push_back(std::move(s)); }

std::size_t TStringList::Count() const noexcept { return items_.size(); }

bool TStringList::Empty() const noexcept { return items_.empty(); }

const std::string& TStringList::operator[](std::size_t index) const { return items_[index]; }

// A deque erases its first element without moving the others, which keeps
// draining the list from the front linear overall.
void TStringList::Delete(std::size_t index)
{
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
}

void TStringList::Clear() noexcept { items_.clear(); }

void TStringList::SetText(std::string_view text)
{
    std::vector<std::string> lines = SplitLines(text);
    items_.assign(std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
}
