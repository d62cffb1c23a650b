/*
 * Writes QVariant trees as compact JSON, and reads JSON either into QVariants or into flat Scalars
 * that point into the source text. Writing recurses through writeValue and writeObject. Reading
 * builds one Parser per call; each of its readers starts with the position on the first character
 * of its item and, on success, leaves it just after the item. A failure anywhere refuses the whole
 * document. The text given to readArray or readArrayMembers must outlive the Scalars, because
 * their strings are decoded only when text() is called.
 */
#include "json_text.h"

#include "json_text_scan.h"
#include "number_text.h"

#include <QStringList>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

bool needsNoEscape(const QString& text)
{
    // Surrogates take the slow path too, because a lone one would be lost in a plain UTF-8
    // conversion.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == '"' || u == '\\' || c.isSurrogate())
            return false;
    }
    return true;
}

void writeString(QByteArray& out, const QString& text)
{
    out.append('"');
    if (needsNoEscape(text)) { // the common case: one conversion for the whole text
        out.append(text.toUtf8());
        out.append('"');
        return;
    }
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x80 && u != '"' && u != '\\') {
            out.append(char(u)); // the common case, without a conversion per character
        } else if (u == '"') {
            out.append("\\\"");
        } else if (u == '\\') {
            out.append("\\\\");
        } else if (u < 0x20) {
            switch (u) {
            case '\b': out.append("\\b"); break;
            case '\t': out.append("\\t"); break;
            case '\n': out.append("\\n"); break;
            case '\f': out.append("\\f"); break;
            case '\r': out.append("\\r"); break;
            default: out.append(QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0')).toLatin1());
            }
        } else if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            // The two halves are converted together into one four-byte sequence, and the extra
            // step skips the low half.
            out.append(QString(text.mid(i, 2)).toUtf8());
            ++i;
        } else if (c.isSurrogate()) {
            // A lone surrogate has no UTF-8 form. Written as an escape, it is read back by
            // decodeString as the same QChar.
            out.append(QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0')).toLatin1());
        } else if (u < 0x800) {
            // Two-byte UTF-8: "é", U+00E9, gives C3 A9.
            out.append(char(0xC0 | (u >> 6)));
            out.append(char(0x80 | (u & 0x3F)));
        } else {
            // Three-byte UTF-8 for the rest of the basic plane: "€", U+20AC, gives E2 82 AC.
            out.append(char(0xE0 | (u >> 12)));
            out.append(char(0x80 | ((u >> 6) & 0x3F)));
            out.append(char(0x80 | (u & 0x3F)));
        }
    }
    out.append('"');
}

// Declared ahead because writeObject and writeValue call each other.
void writeValue(QByteArray& out, const QVariant& value);

// Accepts any sequence of key and value pairs and writes them in the order given; sorting is up to
// the caller.
template <typename Pairs>
void writeObject(QByteArray& out, const Pairs& pairs)
{
    out.append('{');
    bool first = true;
    for (const auto& [key, item] : pairs) {
        if (!first)
            out.append(',');
        first = false;
        writeString(out, key);
        out.append(':');
        writeValue(out, item);
    }
    out.append('}');
}

void writeValue(QByteArray& out, const QVariant& value)
{
    if (!value.isValid() || value.isNull()) {
        out.append("null");
        return;
    }
    const int type = value.typeId();
    // The id of this type is assigned at run time, so it cannot be a case label and is tested
    // before the switch.
    if (type == qMetaTypeId<JsonText::OrderedObject>()) {
        writeObject(out, value.value<JsonText::OrderedObject>());
        return;
    }
    switch (type) {
    case QMetaType::Bool:
        out.append(value.toBool() ? "true" : "false");
        return;
    case QMetaType::Double:
    case QMetaType::Float: {
        // JSON has no notation for NaN or an infinity, so they are written as null.
        const double d = value.toDouble();
        out.append(std::isfinite(d) ? NumberText::real(d).toLatin1() : QByteArray("null"));
        return;
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong:
        out.append(NumberText::of(value).toLatin1());
        return;
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        QList<QPair<QString, QVariant>> pairs;
        // The map iterates in key order, so equal maps give the same text.
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            pairs.append({it.key(), it.value()});
        writeObject(out, pairs);
        return;
    }
    case QMetaType::QVariantHash: {
        const QVariantHash hash = value.toHash();
        // The iteration order of a hash is not fixed; sorting the keys makes the output
        // repeatable.
        QStringList keys = hash.keys();
        std::sort(keys.begin(), keys.end());
        QList<QPair<QString, QVariant>> pairs;
        for (const QString& key : keys)
            pairs.append({key, hash.value(key)});
        writeObject(out, pairs);
        return;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        const QVariantList list = value.toList();
        out.append('[');
        for (int i = 0; i < list.size(); ++i) {
            if (i > 0)
                out.append(',');
            writeValue(out, list.at(i));
        }
        out.append(']');
        return;
    }
    default:
        // Any other type is written as the string it converts to, which is empty when it has no
        // such conversion.
        writeString(out, value.toString());
    }
}

// A small reader of our own: QJsonDocument turns 3.0 into the integer 3, and stored
// documents must read back with integers and reals kept apart. Strings are found and checked
// first and decoded only when they hold escapes, so that text read in place (readArray) and
// text read into values (parse) go through the same checks; the tokens are found by the
// scanner that the direct reading of stored ticket lines uses too.
class Parser : public JsonText::Scanner {
public:
    Parser(const char* begin, const char* end) : Scanner(begin, end) {}

    bool parseDocument(QVariant& out)
    {
        skipSpace();
        if (!parseValue(out, 0))
            return false;
        skipSpace();
        // Anything but white space after the value refuses the document, so "[1] 2" fails.
        return _p == _end;
    }

    // The elements of the array or object whose opening bracket was just passed, each read by
    // `element` (which stops at the element's end and says whether it could read it), up to the
    // matching `close`.
    template <typename Element>
    bool readElements(char close, Element&& element)
    {
        skipSpace();
        // An empty container ends here. After a comma this test is not repeated, so in "[1,]" the
        // bracket is handed to the element reader instead of closing the array.
        if (_p < _end && *_p == close) {
            ++_p;
            return true;
        }
        while (true) {
            skipSpace();
            // The element reader is called only with a character left to read, which is why the
            // callbacks look at *_p without testing the end first.
            if (_p >= _end || !element())
                return false;
            skipSpace();
            if (_p < _end && *_p == ',') {
                ++_p;
                continue;
            }
            if (_p < _end && *_p == close) {
                ++_p;
                return true;
            }
            return false;
        }
    }

    // A whole document that is an array, each element read by `element`.
    template <typename Element>
    bool readWholeArray(Element&& element)
    {
        skipSpace();
        if (_p >= _end || *_p != '[')
            return false;
        ++_p;
        if (!readElements(']', element))
            return false;
        skipSpace();
        return _p == _end;
    }

    // A whole document that is an array of exactly `count` elements.
    bool readArray(JsonText::Scalar* out, size_t count)
    {
        size_t index = 0;
        // The first test stops a surplus element before it is written past the end of out, and the
        // last one refuses an array that is too short. After a failure, out may be partly filled.
        return readWholeArray([&] { return index < count && readScalar(out[index++]); }) && index == count;
    }

    // A whole document that is an array; see JsonText::readArrayMembers.
    bool readArrayMembers(const std::string_view* keys, size_t keyCount, std::vector<JsonText::Scalar>& values,
                          std::vector<bool>& objects)
    {
        values.clear();
        objects.clear();
        // readMembers marks the keys it has found in a 64-bit mask, and a shift by 64 or more
        // would be undefined.
        if (keyCount > 64)
            return false;
        return readWholeArray([&] {
            // Each element owns keyCount consecutive slots, so key k of element i is at i *
            // keyCount + k. The start is kept as an index because resize may move the storage; the
            // pointer is taken only afterwards.
            const size_t first = values.size();
            values.resize(first + keyCount);
            const bool object = *_p == '{';
            objects.push_back(object);
            if (object)
                return readMembers(keys, keyCount, values.data() + first, 1);
            // An element that is not an object is still read and checked. Its slots stay at their
            // defaults, and its false entry in objects tells it from an object without the wanted
            // members.
            JsonText::Scalar ignored;
            return readScalar(ignored);
        });
    }

    // The text of a string already checked by scanString.
    static QString decodeString(std::string_view body, bool escaped)
    {
        if (!escaped)
            return QString::fromUtf8(body.data(), qsizetype(body.size()));
        QString result;
        QByteArray utf8;
        auto flush = [&] {
            if (!utf8.isEmpty()) {
                result += JsonText::utf8RunBetweenEscapes(utf8.constData(), utf8.size());
                utf8.clear();
            }
        };
        for (size_t i = 0; i < body.size();) {
            const char c = body[i++];
            if (c != '\\') {
                utf8.append(c);
                continue;
            }
            // No bounds are tested here or for the four hexadecimal digits: the body must have
            // passed scanString, which refuses incomplete escapes.
            const char e = body[i++];
            switch (e) {
            case 'b': utf8.append('\b'); break;
            case 'f': utf8.append('\f'); break;
            case 'n': utf8.append('\n'); break;
            case 'r': utf8.append('\r'); break;
            case 't': utf8.append('\t'); break;
            case 'u': {
                int code = 0;
                for (int k = 0; k < 4; ++k)
                    code = code * 16 + hexValue(body[i + k]);
                i += 4;
                flush();
                result += QChar(static_cast<char16_t>(code));
                break;
            }
            default: utf8.append(e); break; // '"', '\\' and '/'
            }
        }
        flush();
        return result;
    }

private:
    // Bounds the recursion so that deeply nested text cannot exhaust the stack: a value at depth
    // 512 is read, one at 513 is refused.
    static constexpr int kMaxDepth = 512;

    // A value at `depth` (an element of the document's array is at 1).
    bool readScalar(JsonText::Scalar& out, int depth = 1)
    {
        using Kind = JsonText::Scalar::Kind;
        // Clears whatever the slot held. The cases below set only what differs from a fresh
        // Scalar, and "null" sets nothing at all.
        out = JsonText::Scalar();
        if (_p >= _end)
            return false;
        const char* start = _p;
        switch (*_p) {
        case '"':
            out.kind = Kind::string;
            return scanString(out.raw, out.escaped);
        case 't':
            out.kind = Kind::boolean;
            out.boolean = true;
            break;
        case 'f':
            out.kind = Kind::boolean;
            break;
        case 'n':
            break;
        case '{':
        case '[': {
            // The value is parsed only to check it and to find its end. The result is dropped, and
            // raw keeps the text with its brackets.
            QVariant ignored;
            out.kind = Kind::composite;
            if (!parseValue(ignored, depth))
                return false;
            out.raw = std::string_view(start, size_t(_p - start));
            return true;
        }
        default: {
            bool integral = false;
            qint64 integer = 0;
            if (!scanNumber(integral, integer, out.number))
                return false;
            // number is filled for integers too, but a double is exact only up to 2^53:
            // 9007199254740993 becomes 9007199254740992. raw keeps the digits as written.
            if (integral)
                out.number = double(integer);
            out.kind = Kind::number;
            out.raw = std::string_view(start, size_t(_p - start));
            return true;
        }
        }
        // The switch looked at the first letter only; this checks the whole word, so "nul" is
        // refused.
        if (!literal(out.kind == Kind::null ? "null" : out.boolean ? "true" : "false"))
            return false;
        out.raw = std::string_view(start, size_t(_p - start));
        return true;
    }

    // The members of the object at _p, the first one of each name in `keys` read into out.
    bool readMembers(const std::string_view* keys, size_t keyCount, JsonText::Scalar* out, int depth)
    {
        // This object is read without passing through parseValue, so the depth limit has to be
        // applied here as well.
        if (depth > kMaxDepth)
            return false;
        ++_p;
        // Bit k is set once keys[k] has been read, which makes the first of several members with
        // the same name win.
        quint64 found = 0;
        return readElements('}', [&] {
            std::string_view name;
            bool escaped = false;
            if (*_p != '"' || !scanString(name, escaped))
                return false;
            skipSpace();
            if (_p >= _end || *_p != ':')
                return false;
            ++_p;
            skipSpace();
            // keyCount stands for a member that nobody asked for.
            size_t slot = keyCount;
            for (size_t k = 0; k < keyCount; ++k) {
                // Length and first character rule out most keys before the full comparison. Names
                // are compared as written in the text, so a name spelled with escapes does not
                // match its plain form, and an empty name matches no key.
                if (keys[k].size() == name.size() && !name.empty() && keys[k][0] == name[0] && (found & (quint64(1) << k)) == 0
                    && keys[k] == name) {
                    slot = k;
                    break;
                }
            }
            // Members that are not wanted are read as well, so a syntax error inside them still
            // refuses the document.
            JsonText::Scalar ignored;
            if (!readScalar(slot < keyCount ? out[slot] : ignored, depth + 1))
                return false;
            if (slot < keyCount)
                found |= quint64(1) << slot;
            return true;
        });
    }

    bool parseValue(QVariant& out, int depth)
    {
        if (_p >= _end || depth > kMaxDepth)
            return false;
        switch (*_p) {
        case '{': return parseObject(out, depth);
        case '[': return parseArray(out, depth);
        case '"': {
            QString s;
            if (!parseString(s))
                return false;
            out = s;
            return true;
        }
        // For the literals, out is set before the word is checked; on failure the value is dropped
        // by the callers.
        case 't': out = true; return literal("true");
        case 'f': out = false; return literal("false");
        case 'n': out = QVariant(); return literal("null");
        default: return parseNumber(out);
        }
    }

    bool parseObject(QVariant& out, int depth)
    {
        ++_p;
        QVariantMap map;
        const bool read = readElements('}', [&] {
            QString key;
            if (*_p != '"' || !parseString(key))
                return false;
            skipSpace();
            if (_p >= _end || *_p != ':')
                return false;
            ++_p;
            skipSpace();
            QVariant item;
            if (!parseValue(item, depth + 1))
                return false;
            // insert replaces an earlier value, so the last of several equal keys wins here,
            // unlike in readMembers.
            map.insert(key, item);
            return true;
        });
        if (read)
            out = map;
        return read;
    }

    bool parseArray(QVariant& out, int depth)
    {
        ++_p;
        QVariantList list;
        const bool read = readElements(']', [&] {
            QVariant item;
            if (!parseValue(item, depth + 1))
                return false;
            list.append(item);
            return true;
        });
        // out is assigned only after the closing bracket was found, so a failed array leaves it
        // untouched.
        if (read)
            out = list;
        return read;
    }

    // Finds the end of the string whose opening quote is at the position and checks its
    // escapes; `body` is the text between the quotes as written.
    bool scanString(std::string_view& body, bool& escaped)
    {
        bool surrogate = false;
        return string(body, escaped, surrogate);
    }

    bool parseString(QString& out)
    {
        std::string_view body;
        bool escaped = false;
        if (!scanString(body, escaped))
            return false;
        out = decodeString(body, escaped);
        return true;
    }

    bool parseNumber(QVariant& out)
    {
        bool integral = false;
        qint64 integer = 0;
        double real = 0;
        if (!scanNumber(integral, integer, real))
            return false;
        // The type of the variant carries the distinction: 3 is stored as a qint64 and 3.0 as a
        // double.
        if (integral)
            out = integer;
        else
            out = real;
        return true;
    }

    // A number: `integral` with `integer` when it is written without a point or an exponent
    // and fits, else `real`.
    bool scanNumber(bool& integral, qint64& integer, double& real)
    {
        Number number;
        if (!Scanner::number(number))
            return false;
        const char* start = number.begin;
        if (number.isInteger()) {
            // Eighteen digits stay below the qint64 limit of about 9.22e18, so no overflow test is
            // needed for them.
            if (number.digitCount <= 18) {
                integer = number.smallInteger();
                integral = true;
                return true;
            }
            // Longer integers go through from_chars, which reports those that do not fit.
            // 9223372036854775808 is one too large and goes on below to be read as a real.
            const auto result = std::from_chars(start, _p, integer);
            if (result.ec == std::errc()) {
                integral = true;
                return true;
            }
        }
        integral = false;
        if (number.isShortReal()) {
            real = number.shortReal();
            return true;
        }
        real = 0.0;
        const auto result = std::from_chars(start, _p, real);
        // from_chars reports both directions with the same error, so isOverflow has to tell them
        // apart: 1e-400 reads as 0, -1e-400 as -0.0, and 1e400 is refused.
        if (result.ec == std::errc::result_out_of_range) {
            // Too small reads as a signed zero; too large would read as a free price (the
            // value is left at 0), so it is refused as the Qt reader does.
            if (isOverflow(start, _p))
                return false;
            real = *start == '-' ? -0.0 : 0.0;
        } else if (result.ec != std::errc()) {
            return false;
        }
        return true;
    }

    // Whether a number that no double holds is too large (rather than too small): the
    // position of its first significant digit, plus its exponent, lies above the point.
    static bool isOverflow(const char* begin, const char* end)
    {
        const char* p = begin;
        if (*p == '-')
            ++p;
        // Counts the digits before the point from the first one that is not zero; for a number
        // below one, it goes down by one for each zero after the point. 123e-400 gives 3 - 400 =
        // -397, too small, and 0.001e400 gives -2 + 400 = 398, too large.
        qint64 magnitude = 0;
        bool significant = false;
        for (; p < end && std::isdigit(static_cast<unsigned char>(*p)); ++p) {
            significant = significant || *p != '0';
            if (significant)
                ++magnitude;
        }
        if (p < end && *p == '.') {
            for (++p; p < end && std::isdigit(static_cast<unsigned char>(*p)); ++p) {
                // Once a significant digit is found, the rest of the fraction no longer moves the
                // magnitude and is skipped by the loop below.
                if (significant)
                    break;
                if (*p != '0')
                    significant = true;
                else
                    --magnitude;
            }
            while (p < end && std::isdigit(static_cast<unsigned char>(*p)))
                ++p;
        }
        if (p < end && (*p == 'e' || *p == 'E')) {
            ++p;
            const bool negative = p < end && *p == '-';
            if (p < end && (*p == '+' || *p == '-'))
                ++p;
            // The cap keeps a very long exponent from overflowing the qint64.
            qint64 exponent = 0;
            for (; p < end && std::isdigit(static_cast<unsigned char>(*p)); ++p)
                exponent = std::min<qint64>(exponent * 10 + (*p - '0'), 1'000'000'000);
            magnitude += negative ? -exponent : exponent;
        }
        return magnitude > 0;
    }
};

} // namespace

namespace JsonText {

QByteArray write(const QVariant& value)
{
    QByteArray out;
    writeValue(out, value);
    return out;
}

QString writeString(const QVariant& value)
{
    // write escapes lone surrogates, so its bytes are valid UTF-8 and this conversion loses
    // nothing.
    return QString::fromUtf8(write(value));
}

QVariant parse(const QByteArray& text, bool* ok)
{
    // A failed read and the document "null" both return an invalid QVariant; only ok tells them
    // apart.
    QVariant result;
    Parser parser(text.constData(), text.constData() + text.size());
    const bool valid = parser.parseDocument(result);
    if (ok)
        *ok = valid;
    return valid ? result : QVariant();
}

bool readArray(std::string_view text, Scalar* out, size_t count)
{
    Parser parser(text.data(), text.data() + text.size());
    return parser.readArray(out, count);
}

bool readArrayMembers(std::string_view text, const std::string_view* keys, size_t keyCount, std::vector<Scalar>& values,
                      std::vector<bool>& objects)
{
    Parser parser(text.data(), text.data() + text.size());
    return parser.readArrayMembers(keys, keyCount, values, objects);
}

QString Scalar::text() const
{
    // A Scalar of any other kind gives a null QString, even a number whose raw text is present.
    return kind == Kind::string ? Parser::decodeString(raw, escaped) : QString();
}

} // namespace JsonText
