/*
 * Encodes property lists in memory as input for the reader and migration tests. In the binary
 * builder each add call stores one encoded object and returns its index, which containers then use
 * to refer to it, so children are added before their parents unless an index is reserved first.
 * build() joins header, objects, offset table and trailer, and can be told to lie about the last
 * two. Nothing is validated, which lets tests produce broken files.
 */
#pragma once

#include <QByteArray>
#include <QString>

#include <cstring>

#include <vector>

// Builds binary property lists byte by byte, so each test shows the bytes it feeds the reader.
class BinaryPlistBuilder {
public:
    int addBool(bool value) { return add(QByteArray(1, char(value ? 0x09 : 0x08))); }
    int addNull() { return add(QByteArray(1, char(0x00))); }
    // The low digit 3 of the marker gives the width as a power of two: 2^3 = 8 bytes, in two's
    // complement, so -5 ends in FB after seven FF bytes.
    int addInt(qint64 value)
    {
        QByteArray bytes(1, char(0x13));
        bytes.append(bigEndian(quint64(value), 8));
        return add(bytes);
    }
    int addSmallInt(quint8 value) { return add(QByteArray(1, char(0x10)) + QByteArray(1, char(value))); }
    int addReal(double value)
    {
        quint64 bits;
        // Copies the bit pattern of the double, which a cast would turn into a rounded integer.
        std::memcpy(&bits, &value, sizeof bits);
        return add(QByteArray(1, char(0x23)) + bigEndian(bits, 8));
    }
    int addDate(double secondsSince2001)
    {
        quint64 bits;
        std::memcpy(&bits, &secondsSince2001, sizeof bits);
        return add(QByteArray(1, char(0x33)) + bigEndian(bits, 8));
    }
    int addData(const QByteArray& data) { return add(marker(0x4, data.size()) + data); }
    int addAscii(const QByteArray& text) { return add(marker(0x5, text.size()) + text); }
    int addUtf16(const QString& text)
    {
        // The length counts UTF-16 units, not bytes; two bytes follow for each.
        QByteArray bytes = marker(0x6, text.size());
        for (QChar c : text)
            bytes.append(bigEndian(c.unicode(), 2));
        return add(bytes);
    }
    // A reference takes one byte, so an index above 255 would silently point at another object.
    int addArray(const std::vector<int>& refs)
    {
        QByteArray bytes = marker(0xA, int(refs.size()));
        for (int ref : refs)
            bytes.append(char(ref));
        return add(bytes);
    }
    // All key references come first, then all value references, and the length counts pairs: {0,
    // 1} and {2, 3} give D2 00 01 02 03. Both vectors must have the same size.
    int addDict(const std::vector<int>& keys, const std::vector<int>& values)
    {
        QByteArray bytes = marker(0xD, int(keys.size()));
        for (int ref : keys)
            bytes.append(char(ref));
        for (int ref : values)
            bytes.append(char(ref));
        return add(bytes);
    }
    // Reserves an index now and fills it later, so objects can point forward (or at themselves).
    int reserve() { return add(QByteArray()); }
    void fill(int index, const QByteArray& bytes) { _objects[size_t(index)] = bytes; }
    QByteArray arrayBytes(const std::vector<int>& refs) const
    {
        QByteArray bytes = marker(0xA, int(refs.size()));
        for (int ref : refs)
            bytes.append(char(ref));
        return bytes;
    }

    // One-byte object references and two-byte offsets.
    QByteArray build(int top, quint64 objectCountOverride = 0, quint64 tableOffsetShift = 0) const
    {
        QByteArray out("bplist00");
        std::vector<quint64> offsets;
        for (const QByteArray& object : _objects) {
            // Offsets count from the start of the file, so the first object is at 8, right after
            // the header. At two bytes each, they reach up to 65535.
            offsets.push_back(quint64(out.size()));
            out.append(object);
        }
        const quint64 tableOffset = quint64(out.size());
        for (quint64 offset : offsets)
            out.append(bigEndian(offset, 2));
        // The trailer is 32 bytes: six zeros, the offset size, the reference size, then three
        // eight-byte numbers.
        out.append(QByteArray(6, '\0'));
        out.append(char(2));
        out.append(char(1));
        // Zero means "no override", so a count of zero cannot be forced.
        out.append(bigEndian(objectCountOverride ? objectCountOverride : _objects.size(), 8));
        out.append(bigEndian(quint64(top), 8));
        out.append(bigEndian(tableOffset + tableOffsetShift, 8));
        return out;
    }

    static QByteArray bigEndian(quint64 value, int width)
    {
        QByteArray bytes(width, '\0');
        // Fills from the last byte backwards: 0x1234 in two bytes gives 12 34. Higher bits that do
        // not fit are dropped.
        for (int i = width - 1; i >= 0; --i) {
            bytes[i] = char(value & 0xFF);
            value >>= 8;
        }
        return bytes;
    }

private:
    static QByteArray marker(unsigned type, int length)
    {
        // Up to 14 the length fits in the marker. From 15 on, the low digit is F and a two-byte
        // integer follows: 40 ASCII characters start with 5F 11 00 28.
        if (length < 15)
            return QByteArray(1, char((type << 4) | unsigned(length)));
        QByteArray bytes(1, char((type << 4) | 0xF));
        bytes.append(char(0x11));
        bytes.append(bigEndian(quint64(length), 2));
        return bytes;
    }

    int add(const QByteArray& bytes)
    {
        _objects.push_back(bytes);
        return int(_objects.size()) - 1;
    }

    std::vector<QByteArray> _objects;
};

// The body goes in unescaped, so callers write their own entities and can pass malformed markup.
inline QByteArray xmlPlist(const QByteArray& body)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\">\n")
        + body + QByteArray("\n</plist>\n");
}
