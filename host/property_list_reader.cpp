#include "property_list_reader.h"

#include <QFile>

QVariant PropertyListReader::readFile(const QString& path)
{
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
