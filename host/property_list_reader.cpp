#include "property_list_reader.h"

#include <QFile>
#include <QFileInfo>

QVariant PropertyListReader::readFile(const QString& path)
{
    // A device or a pipe in its place would be read without end.
    if (!QFileInfo(path).isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxFileSize)
        return {};
    return parse(file.readAll());
}

QVariant PropertyListReader::parse(const QByteArray& bytes)
{
    if (bytes.startsWith("bplist00"))
        return parseBinary(bytes);
    return parseXml(bytes);
}
