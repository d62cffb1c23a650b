#pragma once

#include <QString>

// A LIKE pattern that matches `text` anywhere, with "%", "_" and "\" in it taken literally;
// the statement must say ESCAPE '\'.
inline QString literalContainsPattern(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    escaped += QLatin1Char('%');
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    escaped += QLatin1Char('%');
    return escaped;
}
