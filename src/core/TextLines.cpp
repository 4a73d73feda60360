#include "core/TextLines.h"

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';

bool IsLineEnd(char c) { return c == CR || c == LF; }

}  // namespace

void ForEachLine(std::string_view text, const std::function<void(std::string_view)>& onLine)
{
    text = text.substr(0, text.find('\0'));

    std::size_t lineStart = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (!IsLineEnd(text[pos])) {
            ++pos;
            continue;
        }
        onLine(text.substr(lineStart, pos - lineStart));
        const bool crLf = text[pos] == CR && pos + 1 < text.size() && text[pos + 1] == LF;
        pos += crLf ? 2 : 1;
        lineStart = pos;
    }
    if (lineStart < text.size())
        onLine(text.substr(lineStart));
}

