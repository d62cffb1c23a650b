#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>

// Reading the constant tables of the VIN rules and decoders: rows of UTF-8 literals keyed by
// ASCII codes, and rule cells that list codes separated by blanks.

namespace VinTables {

// Table cells are UTF-8 literals.
inline QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// True when text is one of the blank-separated words of list ("BA TA JA").
inline bool isOneOf(const QString& text, const char* list)
{
    return !text.isEmpty() && QString::fromLatin1(list).split(u' ', Qt::SkipEmptyParts).contains(text);
}

// True when any blank-separated word of list occurs in text.
inline bool containsAny(const QString& text, const char* list)
{
    const QStringList words = QString::fromLatin1(list).split(u' ', Qt::SkipEmptyParts);
    for (const QString& word : words) {
        if (text.contains(word))
            return true;
    }
    return false;
}

// The row of a constant table whose key (an ASCII code) is exactly key, or null.
template <typename Row, std::size_t N>
const Row* findRow(const Row (&rows)[N], const QString& key)
{
    for (const Row& row : rows) {
        if (key == QLatin1String(row.key))
            return &row;
    }
    return nullptr;
}

} // namespace VinTables
