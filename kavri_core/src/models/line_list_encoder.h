#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

#include "models/cart_item.h"

// The stored text of one ticket's lines, kept between saves: a save after one line was added
// or changed encodes that line only and reuses the text of the others, and the lines that
// still stand where they stood are compared in place (a save at line 500 moves nothing). Lines
// added or removed at the end change the whole text kept from the save before in place, so that
// adding line 500 copies one line's text, not 499. The text is byte for byte
// CartItem::encodeLineList's. One object per ticket; not thread-safe.
class LineListEncoder {
public:
    QString encode(const QList<CartItem>& lines);
    void clear()
    {
        _entries.clear();
        _text.clear();
    }

private:
    struct Entry {
        CartItem line;
        QString text; // the line's element, in the form the row takes (so no save decodes it again)
    };
    std::vector<Entry> _entries;
    QString _text; // the whole text of _entries; empty until a first encode
};
