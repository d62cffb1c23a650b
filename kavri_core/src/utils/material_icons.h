#pragma once

#include <optional>

#include <QString>
#include <QStringList>

// A named pictogram of the icon font, held as its name and codepoint so that records stay
// plain values; screens draw it with the font family below.
struct IconGlyph {
    QString name;
    char32_t codepoint = 0;
    // The outlined style; the installed font has one style only, so this is a hint for
    // screens that can render it differently.
    bool outlined = false;

    bool isNull() const { return codepoint == 0; }
    // The glyph as text in the icon font.
    QString text() const;

    bool operator==(const IconGlyph&) const = default;
};

// The one table of icon names and codepoints of the Material Icons font
// (fonts-material-design-icons-iconfont). Every icon the records and screens name is listed
// here; nothing else spells out a codepoint.
namespace MaterialIcons {

QString fontFamily();
QString fontFilePath();

std::optional<char32_t> codepoint(const QString& name);
// The glyph of a listed name; a null glyph (codepoint 0) for a name not in the table.
IconGlyph named(const QString& name, bool outlined = false);
QStringList names();

} // namespace MaterialIcons
