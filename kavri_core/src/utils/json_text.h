#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QVariant>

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

} // namespace JsonText

Q_DECLARE_METATYPE(JsonText::OrderedObject)
