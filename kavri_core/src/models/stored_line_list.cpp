#include "stored_line_list.h"

#include <charconv>
#include <cmath>

namespace {

struct KeyNames {
    std::string_view snake;
    std::string_view camel; // the older spelling some writers used; empty when none
};

constexpr KeyNames kKeyNames[StoredLineList::KeyCount] = {
    { "product_id", {} }, { "quantity", {} }, { "unit_price_ttc", {} }, { "discount_percent", {} },
    { "discount_amount", {} }, { "discount_type", {} }, { "serial_number", "serialNumber" },
    { "serial_numbers", "serialNumbers" }, { "variant_id", "variantId" }, { "lot_id", "lotId" },
    { "variant_label", "variantLabel" }, { "lot_number", "lotNumber" }, { "note", {} }, { "course", {} },
    { "sent_to_kitchen_qty", {} }, { "is_held", {} }, { "is_comp", {} }, { "seat_number", {} }, { "vat_rate", {} },
    { "vat_rate_override", {} }, { "comp_reason", {} }, { "line_id", "lineId" }, { "modifiers_json", {} },
};

// The keys by the length of their name (the lines carry some thirty keys each, most of them
// of no interest to the reading): `older` marks an older spelling.
class KeyTable {
public:
    KeyTable()
    {
        for (int k = 0; k < StoredLineList::KeyCount; ++k) {
            add(kKeyNames[k].snake, k, false);
            if (!kKeyNames[k].camel.empty())
                add(kKeyNames[k].camel, k, true);
        }
    }

    // The key of the name, or -1.
    int find(std::string_view name, bool& older) const
    {
        if (name.size() >= kLongest)
            return -1;
        const Bucket& bucket = _byLength[name.size()];
        for (int i = 0; i < bucket.count; ++i) {
            const Entry& entry = bucket.entries[size_t(i)];
            if (entry.name[0] == name[0] && entry.name == name) {
                older = entry.older;
                return entry.key;
            }
        }
        return -1;
    }

private:
    static constexpr size_t kLongest = 24;
    static constexpr size_t kPerLength = 8;
    struct Entry {
        std::string_view name;
        int key = -1;
        bool older = false;
    };
    struct Bucket {
        std::array<Entry, kPerLength> entries {};
        int count = 0;
    };
    void add(std::string_view name, int key, bool older)
    {
        Bucket& bucket = _byLength[name.size()];
        bucket.entries[size_t(bucket.count++)] = { name, key, older };
    }
    std::array<Bucket, kLongest> _byLength {};
};

const KeyTable& keyTable()
{
    static const KeyTable table;
    return table;
}

// The texts most lines hold, shared instead of decoded again for every line.
QString sharedText(std::string_view body)
{
    static const QString percentage = QStringLiteral("percentage");
    static const QString main = QStringLiteral("main");
    static const QString emptyList = QStringLiteral("[]");
    if (body == "[]")
        return emptyList;
    if (body == "percentage")
        return percentage;
    if (body == "main")
        return main;
    return QString::fromUtf8(body.data(), qsizetype(body.size()));
}

// The kinds of value a key is read directly from. Any other kind leaves the line to the map
// reader. Integer keys take integer literals only: the Qt reader turns 3.0 into the integer 3
// and ours keeps the real, and the two read an identifier apart from there.
using Slot = StoredLineList::Slot;
using Kind = Slot::Kind;

bool accepts(StoredLineList::Key key, Kind kind)
{
    using K = StoredLineList;
    if (kind == Kind::null)
        return true;
    switch (key) {
    case K::ProductId:
    case K::VariantId:
    case K::LotId:
    case K::SeatNumber:
        return kind == Kind::integer;
    case K::Quantity:
    case K::UnitPriceTtc:
    case K::DiscountPercent:
    case K::DiscountAmount:
    case K::SentToKitchenQty:
    case K::VatRate:
    case K::VatRateOverride:
        return kind == Kind::integer || kind == Kind::real;
    case K::IsHeld:
    case K::IsComp:
        return kind == Kind::integer || kind == Kind::real || kind == Kind::flag;
    case K::SerialNumbers:
        return kind == Kind::text || kind == Kind::textList;
    default:
        return kind == Kind::text;
    }
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A reader of the flat shape the line-list writer produces. Every `false` means "not this
// shape": the caller then reads the text with its map reader, which decides what it holds.
class FlatReader {
public:
    FlatReader(const char* begin, const char* end)
        : _p(begin)
        , _end(end)
    {
    }

    void skipSpace()
    {
        while (_p < _end && (*_p == ' ' || *_p == '\t' || *_p == '\n' || *_p == '\r'))
            ++_p;
    }
    bool at(char c) const { return _p < _end && *_p == c; }
    bool take(char c)
    {
        if (!at(c))
            return false;
        ++_p;
        return true;
    }
    bool atEnd() const { return _p == _end; }
    const char* position() const { return _p; }

    // A string; `body` is its text between the quotes as written.
    bool string(std::string_view& body, bool& escaped)
    {
        if (!take('"'))
            return false;
        const char* start = _p;
        escaped = false;
        while (_p < _end) {
            const char c = *_p;
            if (c == '"') {
                body = std::string_view(start, size_t(_p - start));
                ++_p;
                return true;
            }
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c != '\\') {
                ++_p;
                continue;
            }
            escaped = true;
            if (_end - _p < 2)
                return false;
            const char e = _p[1];
            if (e == 'u') {
                if (_end - _p < 6)
                    return false;
                int code = 0;
                for (int i = 2; i < 6; ++i) {
                    const int h = hexValue(_p[i]);
                    if (h < 0)
                        return false;
                    code = code * 16 + h;
                }
                // Surrogates, paired or not, are read apart by the two map readers.
                if (code >= 0xD800 && code <= 0xDFFF)
                    return false;
                _p += 6;
                continue;
            }
            if (e != '"' && e != '\\' && e != '/' && e != 'b' && e != 'f' && e != 'n' && e != 'r' && e != 't')
                return false;
            _p += 2;
        }
        return false;
    }

    static QString decoded(std::string_view body, bool escaped)
    {
        if (!escaped)
            return sharedText(body);
        QString result;
        size_t runStart = 0;
        const auto flush = [&](size_t upTo) {
            if (upTo > runStart)
                result += QString::fromUtf8(body.data() + runStart, qsizetype(upTo - runStart));
        };
        for (size_t i = 0; i < body.size();) {
            if (body[i] != '\\') {
                ++i;
                continue;
            }
            flush(i);
            const char e = body[i + 1];
            switch (e) {
            case 'b': result += QChar(u'\b'); break;
            case 'f': result += QChar(u'\f'); break;
            case 'n': result += QChar(u'\n'); break;
            case 'r': result += QChar(u'\r'); break;
            case 't': result += QChar(u'\t'); break;
            case 'u': {
                int code = 0;
                for (int k = 2; k < 6; ++k)
                    code = code * 16 + hexValue(body[i + size_t(k)]);
                result += QChar(char16_t(code));
                i += 4;
                break;
            }
            default: result += QLatin1Char(e); break; // '"', '\\' and '/'
            }
            i += 2;
            runStart = i;
        }
        flush(body.size());
        return result;
    }

    // A number as both map readers read it alike: integers of up to 15 digits (exact in a
    // double, so no reader turns them into reals), reals that are finite, not zero read from
    // non-zero digits, and not a negative zero (the Qt reader stores it as the integer 0).
    bool number(Slot& out, bool wanted)
    {
        const char* start = _p;
        take('-');
        if (_p >= _end || !isDigit(*_p))
            return false;
        if (*_p == '0')
            ++_p;
        else
            while (_p < _end && isDigit(*_p))
                ++_p;
        const char* integerEnd = _p;
        bool real = false;
        if (take('.')) {
            real = true;
            if (_p >= _end || !isDigit(*_p))
                return false;
            while (_p < _end && isDigit(*_p))
                ++_p;
        }
        bool exponent = false;
        if (at('e') || at('E')) {
            real = true;
            exponent = true;
            ++_p;
            if (at('+') || at('-'))
                ++_p;
            if (_p >= _end || !isDigit(*_p))
                return false;
            while (_p < _end && isDigit(*_p))
                ++_p;
        }
        const bool negative = *start == '-';
        if (!real) {
            if (integerEnd - start - (negative ? 1 : 0) > 15)
                return false;
            qint64 n = 0;
            if (std::from_chars(start, _p, n).ec != std::errc())
                return false;
            if (n == 0 && negative)
                return false;
            out.integer = n;
            out.kind = Kind::integer;
            return true;
        }
        // A value no one reads only needs to be one both map readers take: without an exponent
        // and with few digits it cannot overflow nor vanish.
        if (!wanted && !exponent && integerEnd - start < 300) {
            out.kind = Kind::real;
            return true;
        }
        double d = 0;
        if (std::from_chars(start, _p, d).ec != std::errc() || !std::isfinite(d))
            return false;
        if (d == 0) {
            if (negative)
                return false;
            for (const char* q = start; q < _p && *q != 'e' && *q != 'E'; ++q) {
                if (*q >= '1' && *q <= '9')
                    return false; // too small for a double
            }
        }
        out.real = d;
        out.kind = Kind::real;
        return true;
    }

    bool literal(std::string_view word)
    {
        if (size_t(_end - _p) < word.size() || std::string_view(_p, word.size()) != word)
            return false;
        _p += word.size();
        return true;
    }

    // A value that is not an object nor an array.
    bool scalar(Slot& out, bool wanted)
    {
        if (at('"')) {
            out.kind = Kind::text;
            return string(out.text, out.escaped);
        }
        if (at('t') || at('f')) {
            out.flag = at('t');
            out.kind = Kind::flag;
            return literal(out.flag ? "true" : "false");
        }
        if (at('n')) {
            out.kind = Kind::null;
            return literal("null");
        }
        return number(out, wanted);
    }

    // A list of texts (the serial numbers); `raw` is the list as written.
    bool textList(Slot& out)
    {
        const char* start = _p;
        if (!take('['))
            return false;
        skipSpace();
        if (!take(']')) {
            while (true) {
                skipSpace();
                std::string_view body;
                bool escaped = false;
                if (!string(body, escaped))
                    return false;
                skipSpace();
                if (take(','))
                    continue;
                if (take(']'))
                    break;
                return false;
            }
        }
        out.kind = Kind::textList;
        out.text = std::string_view(start, size_t(_p - start));
        return true;
    }

    // The texts of a list textList read.
    static QVariantList texts(std::string_view raw)
    {
        QVariantList result;
        FlatReader in(raw.data(), raw.data() + raw.size());
        in.take('[');
        while (true) {
            in.skipSpace();
            if (in.take(']') || in.atEnd())
                return result;
            std::string_view body;
            bool escaped = false;
            in.string(body, escaped);
            result.append(decoded(body, escaped));
            in.skipSpace();
            in.take(',');
        }
    }

private:
    const char* _p;
    const char* _end;
};

} // namespace

const char* StoredLineList::keyName(Key key)
{
    return kKeyNames[key].snake.data();
}

StoredLineList::StoredLineList(const QByteArray& text, MapReader reader)
    : _text(text)
    , _reader(reader)
{
    if (readDirect())
        return;
    _lines.clear();
    for (const QVariantMap& map : reader(_text)) {
        Line line;
        line.map = map;
        _lines.push_back(std::move(line));
    }
}

QVariant StoredLineList::value(qsizetype line, Key key) const
{
    const Slot& slot = _lines[size_t(line)].values[key];
    switch (slot.kind) {
    case Kind::absent:
    case Kind::null: return QVariant();
    case Kind::flag: return QVariant(slot.flag);
    case Kind::integer: return QVariant(slot.integer);
    case Kind::real: return QVariant(slot.real);
    case Kind::text: return QVariant(FlatReader::decoded(slot.text, slot.escaped));
    case Kind::textList: return QVariant(FlatReader::texts(slot.text));
    }
    return QVariant();
}

QVariantMap StoredLineList::map(qsizetype index) const
{
    const Line& line = _lines[size_t(index)];
    if (line.text.empty())
        return line.map;
    QByteArray one;
    one.reserve(qsizetype(line.text.size()) + 2);
    one.append('[').append(line.text.data(), qsizetype(line.text.size())).append(']');
    return _reader(one).value(0);
}

bool StoredLineList::readDirect()
{
    const KeyTable& keys = keyTable();
    _lines.reserve(size_t(_text.size() / 400 + 1));
    FlatReader in(_text.constData(), _text.constData() + _text.size());
    in.skipSpace();
    if (!in.take('['))
        return false;
    in.skipSpace();
    if (in.take(']')) {
        in.skipSpace();
        return in.atEnd();
    }
    while (true) {
        in.skipSpace();
        if (in.at('{')) {
            const char* start = in.position();
            in.take('{');
            Line& line = _lines.emplace_back();
            line.direct = true;
            in.skipSpace();
            if (!in.take('}')) {
                while (true) {
                    in.skipSpace();
                    std::string_view name;
                    bool escaped = false;
                    if (!in.string(name, escaped) || escaped)
                        return false;
                    in.skipSpace();
                    if (!in.take(':'))
                        return false;
                    in.skipSpace();
                    bool older = false;
                    int key = name.empty() ? -1 : keys.find(name, older);
                    if (older) {
                        line.direct = false; // the reader of maps weighs the two spellings
                        key = -1;
                    }
                    Slot value;
                    if (in.at('[') && key == SerialNumbers) {
                        if (!in.textList(value))
                            return false;
                    } else if (in.at('{') || in.at('[') || !in.scalar(value, key >= 0)) {
                        return false;
                    }
                    if (key >= 0) {
                        Slot& slot = line.values[size_t(key)];
                        if (slot.kind != Kind::absent || !accepts(Key(key), value.kind))
                            line.direct = false;
                        slot = value;
                    }
                    in.skipSpace();
                    if (in.take(','))
                        continue;
                    if (in.take('}'))
                        break;
                    return false;
                }
            }
            line.text = std::string_view(start, size_t(in.position() - start));
        } else if (in.at('[')) {
            return false;
        } else {
            // An element that is no line: both map readers pass over it.
            Slot ignored;
            if (!in.scalar(ignored, false))
                return false;
        }
        in.skipSpace();
        if (in.take(','))
            continue;
        if (in.take(']'))
            break;
        return false;
    }
    in.skipSpace();
    return in.atEnd();
}
