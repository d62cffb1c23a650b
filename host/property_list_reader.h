#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

// Reads property-list files, in their XML form and their binary form ("bplist00").
//
// Values come back as QVariant: bool, qint64, double, QString, QDateTime (UTC), QByteArray,
// QVariantList, QVariantMap for dictionaries whose keys are all strings, and a null value
// (std::nullptr_t) for the binary form's null object. Anything this reader
// does not accept — a malformed file, a dictionary with a key that is not a string, a reference
// that points outside the object table or back to an object being read, an unknown object type —
// gives an invalid QVariant for the whole file. Input is never trusted: every offset and length
// is checked before it is used.
class PropertyListReader {
public:
    static QVariant parse(const QByteArray& bytes);
    // Invalid QVariant when the file cannot be read.
    static QVariant readFile(const QString& path);

    // Files larger than this are not read: preference files are small.
    static constexpr qint64 maxFileSize = 64 * 1024 * 1024;

private:
    static QVariant parseXml(const QByteArray& bytes);
    static QVariant parseBinary(const QByteArray& bytes);
};
