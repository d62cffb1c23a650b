#include "line_list_encoder.h"

#include <algorithm>

namespace {

// How far past a changed line the previous lines are looked for: an insert, a removal or an
// edit of a few lines keeps the text of the lines after them.
constexpr size_t kLookAhead = 4;

} // namespace

QString LineListEncoder::encode(const QList<CartItem>& lines)
{
    // The lines that stand where they stood and as they were keep their entries in place.
    size_t kept = 0;
    while (kept < _entries.size() && kept < size_t(lines.size()) && _entries[kept].line.sameStoredForm(lines.at(qsizetype(kept))))
        ++kept;

    if (kept < _entries.size() || kept < size_t(lines.size())) {
        std::vector<Entry> tail;
        tail.reserve(size_t(lines.size()) - kept);
        size_t next = kept; // the first previous entry not yet matched
        for (qsizetype i = qsizetype(kept); i < lines.size(); ++i) {
            const CartItem& line = lines.at(i);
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
                tail.push_back(std::move(_entries[found]));
                next = found + 1;
            } else {
                tail.push_back({ line, QString::fromUtf8(line.encodedLine()) });
            }
        }
        _entries.erase(_entries.begin() + std::ptrdiff_t(kept), _entries.end());
        _entries.reserve(kept + tail.size());
        for (Entry& entry : tail)
            _entries.push_back(std::move(entry));
    }

    qsizetype length = 2;
    for (const Entry& entry : _entries)
        length += entry.text.size() + 1;
    QString text;
    text.reserve(length);
    text.append(u'[');
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (i > 0)
            text.append(u',');
        text.append(_entries[i].text);
    }
    text.append(u']');
    return text;
}
