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
    const size_t total = size_t(lines.size());

    if (!_text.isEmpty() && kept == total) {
        // Lines removed at the end (or none changed): the text of the lines kept is where it was.
        if (kept < _entries.size()) {
            qsizetype length = 1;
            for (size_t i = 0; i < kept; ++i)
                length += _entries[i].text.size() + (i > 0 ? 1 : 0);
            _entries.erase(_entries.begin() + std::ptrdiff_t(kept), _entries.end());
            _text.truncate(length);
            _text.append(u']');
        }
        return _text;
    }
    if (!_text.isEmpty() && kept == _entries.size()) {
        // Lines added at the end.
        _text.chop(1);
        for (size_t i = kept; i < total; ++i) {
            const CartItem& line = lines.at(qsizetype(i));
            _entries.push_back({ line, QString::fromUtf8(line.encodedLine()) });
            if (i > 0)
                _text.append(u',');
            _text.append(_entries.back().text);
        }
        _text.append(u']');
        return _text;
    }

    if (kept < _entries.size() || kept < total) {
        std::vector<Entry> tail;
        tail.reserve(total - kept);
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
    _text = text;
    return text;
}
