#pragma once

#include <QList>
#include <QString>

#include <optional>

// Arabic for the PDF writer, which lays text out strictly left to right with no shaping of its
// own: letters take their contextual presentation forms and each line is put into visual order.
// Text without Arabic passes through unchanged. Pure functions; any thread.
class ArabicTextShaper {
public:
    enum class _RunType { ltr, rtl, neutral };

    // Logical order with the presentation forms; an unjoined letter stays its base letter.
    static QString shapeContextualOnly(const QString& text);
    // rtlBase: the document's direction when the caller knows it; absent lets the line decide.
    static QString shapeForPdf(const QString& text, std::optional<bool> rtlBase = std::nullopt);
    static QString _shapeAndReorderLine(const QString& line, std::optional<bool> rtlBase = std::nullopt);
    static QList<char32_t> _reverseRtlClusters(const QList<char32_t>& run);
    static QList<char32_t> _reverseNeutralRunes(const QList<char32_t>& run);
    static bool _isStrongLtr(char32_t codePoint);
    static bool _joinsLeft(char32_t codePoint);
    static bool _joinsRight(char32_t codePoint);
};
