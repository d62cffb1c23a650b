/*
 * Decodes an XML property list into a QVariant in one forward pass. parseDocument steps to the
 * plist element and its single value; parseValue chooses by element name, reading leaves through
 * text() and going into parseArray or parseDict, which call it again for each child. They all
 * share one reader, so each must leave it on the end tag of the element it was given, or its
 * caller would misread what follows. A failure at any level makes the whole result invalid.
 */
#include "property_list_reader.h"

#include <QDateTime>
#include <QVariantList>
#include <QVariantMap>
#include <QXmlStreamReader>

namespace {

constexpr int kMaxDepth = 256;

class XmlParser {
public:
    explicit XmlParser(const QByteArray& bytes) : _reader(bytes) {}

    QVariant parseDocument()
    {
        if (!nextElement() || _reader.name() != QLatin1String("plist"))
            return {};
        // An empty plist element stops here, as nextElement returns false at its end tag.
        if (!nextElement())
            return {};
        QVariant value;
        if (!parseValue(value, 0))
            return {};
        // Nothing but the closing plist tag may follow.
        while (!_reader.atEnd()) {
            _reader.readNext();
            if (_reader.isStartElement() || (_reader.isCharacters() && !_reader.isWhitespace()))
                return {};
        }
        // Input that breaks off after a complete value, for instance before the closing plist tag,
        // is still accepted; other XML errors are not.
        if (_reader.hasError() && _reader.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            return {};
        return value;
    }

private:
    // Moves to the next start element; false at an end element, the end of input or an error.
    bool nextElement()
    {
        while (!_reader.atEnd()) {
            _reader.readNext();
            if (_reader.isStartElement())
                return true;
            if (_reader.isEndElement())
                return false;
            if (_reader.isCharacters() && !_reader.isWhitespace())
                return false;
        }
        return false;
    }

    // The reader stands on a start element; on success it stands on its end element.
    bool parseValue(QVariant& out, int depth)
    {
        if (depth > kMaxDepth)
            return false;
        const QString name = _reader.name().toString();
        // Containers are taken before the call to text() below, which refuses child elements.
        if (name == QLatin1String("dict"))
            return parseDict(out, depth);
        if (name == QLatin1String("array"))
            return parseArray(out, depth);
        if (name == QLatin1String("true") || name == QLatin1String("false")) {
            out = name == QLatin1String("true");
            // The text is ignored, but reading it moves the reader to the end tag, where the
            // caller expects it.
            return text().has_value();
        }
        const std::optional<QString> content = text();
        if (!content)
            return false;
        if (name == QLatin1String("string")) {
            out = *content;
            return true;
        }
        if (name == QLatin1String("integer")) {
            bool ok = false;
            // A number outside the qint64 range clears ok, so 9223372036854775808 is refused and
            // not wrapped.
            const qint64 number = content->trimmed().toLongLong(&ok);
            out = number;
            return ok;
        }
        if (name == QLatin1String("real")) {
            bool ok = false;
            const double number = content->trimmed().toDouble(&ok);
            out = number;
            return ok;
        }
        if (name == QLatin1String("date")) {
            QDateTime date = QDateTime::fromString(content->trimmed(), Qt::ISODate);
            if (!date.isValid())
                return false;
            // 2024-05-01T12:00:00+02:00 is stored as 10:00 UTC.
            out = date.toUTC();
            return true;
        }
        if (name == QLatin1String("data")) {
            QByteArray compact = content->toLatin1();
            // Encoded data is often wrapped and indented, and the strict decoding below would
            // refuse the white space.
            compact.replace(' ', "").replace('\n', "").replace('\t', "").replace('\r', "");
            const auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                return false;
            out = *decoded;
            return true;
        }
        return false;
    }

    // Text of a leaf element; no child elements allowed.
    std::optional<QString> text()
    {
        QString result;
        // One element's text can arrive in several pieces, for example around a comment, so they
        // are joined until the end tag.
        while (!_reader.atEnd()) {
            _reader.readNext();
            if (_reader.isCharacters())
                result += _reader.text();
            else if (_reader.isEndElement())
                return result;
            else if (_reader.isStartElement())
                return std::nullopt;
        }
        return std::nullopt;
    }

    bool parseArray(QVariant& out, int depth)
    {
        QVariantList list;
        while (nextElement()) {
            QVariant item;
            if (!parseValue(item, depth + 1))
                return false;
            list.append(item);
        }
        // nextElement also returns false for stray text and for the end of input; only an end tag
        // means the array is complete. An empty array element gives an empty list.
        if (!_reader.isEndElement())
            return false;
        out = list;
        return true;
    }

    bool parseDict(QVariant& out, int depth)
    {
        QVariantMap map;
        while (nextElement()) {
            if (_reader.name() != QLatin1String("key"))
                return false;
            const std::optional<QString> key = text();
            // A key with no value after it fails here, because nextElement meets the end tag of
            // the dictionary.
            if (!key || !nextElement())
                return false;
            QVariant value;
            if (!parseValue(value, depth + 1))
                return false;
            // A repeated key keeps its last value.
            map.insert(*key, value);
        }
        if (!_reader.isEndElement())
            return false;
        out = map;
        return true;
    }

    QXmlStreamReader _reader;
};

} // namespace

QVariant PropertyListReader::parseXml(const QByteArray& bytes)
{
    XmlParser parser(bytes);
    return parser.parseDocument();
}
