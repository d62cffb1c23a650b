#include "line_list_encoder.h"

#include <algorithm>

namespace {

// How far past a changed line the previous lines are looked for: an insert, a removal or an
// edit of a few lines keeps the text of the lines after them.
constexpr size_t kLookAhead = 4;

} // namespace

QString LineListEncoder::encode(const QList<CartItem>& lines)
{
    std::vector<Entry> entries;
    entries.reserve(size_t(lines.size()));
    qsizetype bytes = 2;
    size_t next = 0; // the first previous entry not yet matched
    for (const CartItem& line : lines) {
        size_t found = _entries.size();
        const size_t last = std::min(_entries.size(), next + kLookAhead);
        for (size_t k = next; k < last; ++k) {
            if (_entries[k].line.sameStoredForm(line)) {
                found = k;
                break;
            }
        }
        if (found < _entries.size()) {
            // Each previous entry is matched once at most (the search starts past the last
            // match), so it can be moved.
            entries.push_back(std::move(_entries[found]));
            next = found + 1;
        } else {
            entries.push_back({ line, line.encodedLine() });
        }
        bytes += entries.back().text.size() + 1;
    }
    _entries = std::move(entries);

    QByteArray text;
    text.reserve(bytes);
    text.append('[');
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (i > 0)
            text.append(',');
        text.append(_entries[i].text);
    }
    text.append(']');
    return QString::fromUtf8(text);
}
