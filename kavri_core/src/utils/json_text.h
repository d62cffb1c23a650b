#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QVariant>

#include <cstddef>
#include <string_view>
#include <vector>

// The one JSON writer for text that is stored, compared or hashed. Objects given as
// QVariantMap or QVariantHash are written with sorted keys (canonical form); an object whose
// key order is fixed by its format is a JsonText::OrderedObject. Strings get the minimal
// escapes (quote, backslash, control characters, lone surrogates); non-ASCII text stays UTF-8.
// Numbers follow NumberText: 20.0 -> 20.0, 20 -> 20. NaN and infinities, which JSON cannot
// hold, are written as null.
namespace JsonText {

using OrderedObject = QList<QPair<QString, QVariant>>;

QByteArray write(const QVariant& value);
QString writeString(const QVariant& value);

// Parses JSON text into QVariant (objects as QVariantMap, arrays as QVariantList, integral
// numbers as qint64, other numbers as double). Returns an invalid QVariant and sets *ok to
// false on malformed text.
QVariant parse(const QByteArray& text, bool* ok = nullptr);

// One element of an array read in place by readArray: nothing is copied or decoded until
// text() is asked for, so a reader of many small rows allocates nothing per row. The views
// point into the text given to readArray and live as long as it.
struct Scalar {
    enum class Kind { null, boolean, number, string, composite };
    Kind kind = Kind::null;
    bool boolean = false;
    double number = 0;   // an integer as a double
    // The element as written; for a string, the text between its quotes, escapes not undone.
    std::string_view raw;
    bool escaped = false; // a string holding escapes
    // A string's text, escapes undone; empty for every other kind.
    QString text() const;
};

// Reads text that is one JSON array of exactly `count` elements into out[0..count): the same
// checks as parse, objects and arrays checked and kept as composite. False when the text is
// not such an array; out is then partly written.
bool readArray(std::string_view text, Scalar* out, size_t count);

// Reads text that is one JSON array in place, for readers of many stored lists that want a few
// members of each element: element i is an object when objects[i], and values[i * keyCount + k]
// is the value of its first member named keys[k] (names compared as written, escapes not
// undone), null when it has none or is no object. The same checks as parse over the whole
// text; false when it is not such an array, values and objects then partly written. At most
// 64 keys. The vectors are cleared first and keep their storage, for the next text.
bool readArrayMembers(std::string_view text, const std::string_view* keys, size_t keyCount, std::vector<Scalar>& values,
                      std::vector<bool>& objects);

} // namespace JsonText

Q_DECLARE_METATYPE(JsonText::OrderedObject)
