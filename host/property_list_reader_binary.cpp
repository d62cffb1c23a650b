/*
 * Decodes a binary property list into a QVariant. parseDocument reads the trailer at the end of
 * the bytes, checks the offset table it describes and starts at the top object. From there
 * parseObject and decode call each other: parseObject guards against depth, cycles and repeated
 * work, while decode finds an object's bytes and turns them into a value, going back to
 * parseObject for each reference in a container. A failure at any level returns false through all
 * the callers and makes the whole result invalid. The parser keeps a plain pointer to the input,
 * so the byte array must outlive it.
 */
#include "property_list_reader.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QTimeZone>
#include <QVariantList>
#include <QVariantMap>

#include <cstring>
#include <limits>
#include <optional>

namespace {

constexpr int kHeaderSize = 8;
constexpr int kTrailerSize = 32;
// Bounds the recursion so that deep nesting fails before it can exhaust the stack. The top object
// has depth 0, so depth 256 is still read and 257 is refused.
constexpr int kMaxDepth = 256;

// Seconds between the Unix epoch and the property-list epoch, 2001-01-01T00:00:00Z.
constexpr qint64 kReferenceDateOffset = 978307200;

class BinaryParser {
public:
    explicit BinaryParser(const QByteArray& bytes)
        : _data(reinterpret_cast<const unsigned char*>(bytes.constData())), _size(quint64(bytes.size()))
    {
    }

    QVariant parseDocument()
    {
        if (_size < quint64(kHeaderSize + kTrailerSize))
            return {};
        // Within the trailer, byte 6 is the width of a table offset and byte 7 the width of an
        // object reference; the object count, top index and table offset follow as 8-byte numbers.
        // In a 100-byte file the trailer starts at 68 and the count is read at 76.
        const quint64 trailer = _size - kTrailerSize;
        _offsetSize = _data[trailer + 6];
        _refSize = _data[trailer + 7];
        const std::optional<quint64> count = readUnsigned(trailer + 8, 8);
        const std::optional<quint64> top = readUnsigned(trailer + 16, 8);
        const std::optional<quint64> tableOffset = readUnsigned(trailer + 24, 8);
        if (!count || !top || !tableOffset || !validSize(_offsetSize) || !validSize(_refSize))
            return {};
        // The check below divides the free space instead of multiplying the count, which could
        // wrap in 64 bits. With the trailer at 68, the table at 50 and 2-byte offsets, at most (68
        // - 50) / 2 = 9 objects are accepted.
        _objectCount = *count;
        _tableOffset = *tableOffset;
        // The offset table lies between the header and the trailer.
        if (_objectCount == 0 || *top >= _objectCount || _tableOffset < kHeaderSize || _tableOffset > trailer
            || _objectCount > (trailer - _tableOffset) / _offsetSize)
            return {};
        QVariant value;
        if (!parseObject(*top, value, 0))
            return {};
        return value;
    }

private:
    // Refusing 0 here also keeps the division by _offsetSize in parseDocument from dividing by
    // zero.
    static bool validSize(unsigned size) { return size == 1 || size == 2 || size == 4 || size == 8; }

    std::optional<quint64> readUnsigned(quint64 offset, unsigned width) const
    {
        // The width is compared with the bytes left after the offset; adding offset and width
        // could wrap for a huge offset and pass.
        if (width == 0 || width > 8 || offset > _size || width > _size - offset)
            return std::nullopt;
        quint64 value = 0;
        // Numbers are stored high byte first: 0x01 0x02 gives 1 * 256 + 2 = 258.
        for (unsigned i = 0; i < width; ++i)
            value = (value << 8) | _data[offset + i];
        return value;
    }

    std::optional<quint64> objectOffset(quint64 index) const
    {
        if (index >= _objectCount)
            return std::nullopt;
        // The product cannot wrap, because parseDocument has checked that the whole table fits
        // before the trailer.
        const std::optional<quint64> offset = readUnsigned(_tableOffset + index * _offsetSize, _offsetSize);
        // An object must start after the 8-byte header and before the offset table.
        if (!offset || *offset < kHeaderSize || *offset >= _tableOffset)
            return std::nullopt;
        return offset;
    }

    // The length of a data, string, array or dictionary: the marker's low nibble, or an integer
    // object right after the marker when the nibble is 0xF. `position` moves past what was read.
    std::optional<quint64> readLength(quint64& position, unsigned nibble) const
    {
        if (nibble != 0xF)
            return nibble;
        // For the bytes 0x5F 0x10 0x14, the string's nibble is 0xF, the integer marker 0x10
        // announces 1 byte and the length is 20; `position` then moves by 2, to the first
        // character.
        const std::optional<quint64> marker = readUnsigned(position, 1);
        if (!marker || (*marker & 0xF0) != 0x10)
            return std::nullopt;
        const unsigned width = 1u << (*marker & 0x0F);
        if (width > 8)
            return std::nullopt;
        const std::optional<quint64> length = readUnsigned(position + 1, width);
        if (!length)
            return std::nullopt;
        position += 1 + width;
        return length;
    }

    // True when `count` items of `width` bytes end at or before the offset table. It divides so
    // that a huge count cannot wrap: from position 40 with the table at 50, five 2-byte items fit
    // and six do not.
    bool fits(quint64 position, quint64 count, quint64 width) const
    {
        return position <= _tableOffset && (width == 0 || count <= (_tableOffset - position) / width);
    }

    bool parseObject(quint64 index, QVariant& out, int depth)
    {
        if (depth > kMaxDepth)
            return false;
        // An object referred to from several places is decoded once. Without this, arrays that
        // each refer twice to the next one would double the work at every level.
        const auto cached = _done.constFind(index);
        if (cached != _done.constEnd()) {
            out = cached.value();
            return true;
        }
        // An object that refers, directly or not, to itself would never end.
        if (_inProgress.contains(index))
            return false;
        // The index stays in the set only while its children are read. Two siblings may therefore
        // share an object, and only a reference back to an enclosing one is refused.
        _inProgress.insert(index);
        const bool ok = decode(index, out, depth);
        _inProgress.remove(index);
        if (ok)
            _done.insert(index, out);
        return ok;
    }

    bool decode(quint64 index, QVariant& out, int depth)
    {
        const std::optional<quint64> offset = objectOffset(index);
        if (!offset)
            return false;
        // Can be read without a further check, as objectOffset has placed the offset below the
        // table.
        const unsigned marker = _data[*offset];
        const unsigned type = marker >> 4;
        const unsigned nibble = marker & 0x0F;
        quint64 position = *offset + 1;

        switch (type) {
        case 0x0:
            if (marker == 0x08 || marker == 0x09) {
                out = marker == 0x09;
                return true;
            }
            if (marker == 0x00) {
                // A valid QVariant that holds nullptr, so it can be told from the invalid one that
                // means failure.
                out = QVariant::fromValue(nullptr);
                return true;
            }
            return false;
        case 0x1: {
            // The nibble is a power of two: marker 0x12 means 1 << 2 = 4 bytes. Integers wider
            // than 8 bytes are refused.
            const unsigned width = 1u << nibble;
            if (width > 8)
                return false;
            const std::optional<quint64> raw = readUnsigned(position, width);
            if (!raw)
                return false;
            // 1, 2 and 4 bytes are unsigned, 8 bytes are two's complement; both fit in qint64.
            out = qint64(*raw);
            return true;
        }
        case 0x2: {
            // Read before the nibble is checked, which does no harm: readUnsigned refuses widths
            // above 8, and 1- or 2-byte reals fall through to the failure below.
            const std::optional<quint64> raw = readUnsigned(position, 1u << nibble);
            if (nibble == 2 && raw) {
                const quint32 bits = quint32(*raw);
                float value;
                // Copies the bit pattern instead of casting the pointer, which would break the
                // aliasing rules. The shifts in readUnsigned have already put the bytes in the
                // host's order.
                std::memcpy(&value, &bits, sizeof value);
                out = double(value);
                return true;
            }
            if (nibble == 3 && raw) {
                const quint64 bits = *raw;
                double value;
                std::memcpy(&value, &bits, sizeof value);
                out = value;
                return true;
            }
            return false;
        }
        case 0x3: {
            const std::optional<quint64> raw = marker == 0x33 ? readUnsigned(position, 8) : std::nullopt;
            if (!raw)
                return false;
            const quint64 bits = *raw;
            double seconds;
            std::memcpy(&seconds, &bits, sizeof seconds);
            // About ±290 million years fit in the milliseconds of a QDateTime; far less is sane.
            if (!(seconds > -1.0e14 && seconds < 1.0e14))
                return false;
            // 0 seconds gives 978307200000 ms, the start of 2001 in UTC. The range test above is
            // negated so that NaN, which fails both comparisons, is refused before this conversion
            // to an integer.
            out = QDateTime::fromMSecsSinceEpoch(qint64((seconds + double(kReferenceDateOffset)) * 1000.0), Qt::UTC);
            return true;
        }
        case 0x4: {
            const std::optional<quint64> length = readLength(position, nibble);
            if (!length || !fits(position, *length, 1))
                return false;
            // Makes a deep copy, so the result does not depend on the input bytes staying alive.
            out = QByteArray(reinterpret_cast<const char*>(_data + position), qsizetype(*length));
            return true;
        }
        case 0x5: {
            const std::optional<quint64> length = readLength(position, nibble);
            if (!length || !fits(position, *length, 1))
                return false;
            // Written for 7-bit text; any other byte is taken as Latin-1 rather than refused.
            out = QString::fromLatin1(reinterpret_cast<const char*>(_data + position), qsizetype(*length));
            return true;
        }
        case 0x6: {
            const std::optional<quint64> length = readLength(position, nibble);
            // The length counts 16-bit units, not bytes. A character outside the basic plane takes
            // two units, which are appended one after the other as a surrogate pair.
            if (!length || !fits(position, *length, 2))
                return false;
            QString text;
            text.reserve(qsizetype(*length));
            for (quint64 i = 0; i < *length; ++i)
                text.append(QChar(char16_t((_data[position + 2 * i] << 8) | _data[position + 2 * i + 1])));
            out = text;
            return true;
        }
        case 0xA: {
            const std::optional<quint64> length = readLength(position, nibble);
            // Checked before the loop, so a false length cannot make it run beyond what the file
            // can hold.
            if (!length || !fits(position, *length, _refSize))
                return false;
            QVariantList list;
            for (quint64 i = 0; i < *length; ++i) {
                const std::optional<quint64> ref = readUnsigned(position + i * _refSize, _refSize);
                QVariant item;
                if (!ref || !parseObject(*ref, item, depth + 1))
                    return false;
                list.append(item);
            }
            out = list;
            return true;
        }
        case 0xD: {
            const std::optional<quint64> length = readLength(position, nibble);
            // The first comparison keeps *length * 2 from wrapping; the doubling is there because
            // each entry has a key reference and a value reference.
            if (!length || *length > (std::numeric_limits<quint64>::max() / 2) || !fits(position, *length * 2, _refSize))
                return false;
            QVariantMap map;
            for (quint64 i = 0; i < *length; ++i) {
                const std::optional<quint64> keyRef = readUnsigned(position + i * _refSize, _refSize);
                // All key references come first, then all value references. With 3 entries and
                // 1-byte references, the value for key 1 is at position + 3 + 1.
                const std::optional<quint64> valueRef = readUnsigned(position + (*length + i) * _refSize, _refSize);
                QVariant key;
                QVariant value;
                if (!keyRef || !valueRef || !parseObject(*keyRef, key, depth + 1) || key.typeId() != QMetaType::QString
                    || !parseObject(*valueRef, value, depth + 1))
                    return false;
                // A repeated key keeps its last value. The map sorts by key, so the order in the
                // file is lost.
                map.insert(key.toString(), value);
            }
            out = map;
            return true;
        }
        default:
            // UIDs, sets and the reserved types are not preference values.
            return false;
        }
    }

    const unsigned char* _data;
    quint64 _size;
    unsigned _offsetSize = 0;
    unsigned _refSize = 0;
    quint64 _objectCount = 0;
    quint64 _tableOffset = 0;
    // The objects on the path from the top object to the one being read.
    QSet<quint64> _inProgress;
    QHash<quint64, QVariant> _done;
};

} // namespace

QVariant PropertyListReader::parseBinary(const QByteArray& bytes)
{
    BinaryParser parser(bytes);
    return parser.parseDocument();
}
