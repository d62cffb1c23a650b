#include "stored_line_list.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <charconv>
#include <cmath>
#include <cstring>

#include "utils/json_text.h"
#include "utils/json_text_scan.h"
#include "utils/number_text.h"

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

// Equal bytes of two texts of `n` bytes, read in words of up to eight.
inline bool sameBytes(const char* a, const char* b, size_t n)
{
    const auto word = [](const char* p) {
        quint64 w;
        std::memcpy(&w, p, sizeof w);
        return w;
    };
    const auto half = [](const char* p) {
        quint32 w;
        std::memcpy(&w, p, sizeof w);
        return w;
    };
    if (n >= 8) {
        for (size_t i = 0; i + 8 < n; i += 8) {
            if (word(a + i) != word(b + i))
                return false;
        }
        return word(a + n - 8) == word(b + n - 8);
    }
    if (n >= 4)
        return half(a) == half(b) && half(a + n - 4) == half(b + n - 4);
    for (size_t i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

// The names a line's object holds, found by a hash of their length and three of their bytes:
// a line carries some thirty keys, and the writer's own keys that no reading asks for (the
// article's reference, label and category, the totals) are found as quickly, as no key.
// `older` marks an older spelling.
class KeyTable {
public:
    KeyTable()
    {
        for (int k = 0; k < StoredLineList::KeyCount; ++k) {
            add(kKeyNames[k].snake, k, false);
            if (!kKeyNames[k].camel.empty())
                add(kKeyNames[k].camel, k, true);
        }
        for (const std::string_view unread : { "product_ref", "product_label", "product_category", "total_ttc", "total_ht",
                 "total_vat", "is_service" })
            add(unread, -1, false);
    }

    // The key of the name, or -1; `older` is set when it is found.
    int find(std::string_view name, bool& older) const
    {
        if (name.empty() || name.size() > kLongest)
            return -1;
        for (size_t i = hash(name);; i = (i + 1) % kSlots) {
            const Entry& entry = _entries[i];
            if (entry.name.empty())
                return -1;
            if (entry.name.size() == name.size() && sameBytes(entry.name.data(), name.data(), name.size())) {
                older = entry.older;
                return entry.key;
            }
        }
    }

private:
    static constexpr size_t kLongest = 24;
    static constexpr size_t kSlots = 128;
    struct Entry {
        std::string_view name;
        int key = -1;
        bool older = false;
    };

    static size_t hash(std::string_view name)
    {
        const auto byte = [&name](size_t i) { return size_t(static_cast<unsigned char>(name[i])); };
        return (name.size() * 7 + byte(0) * 5 + byte(name.size() - 1) * 3 + byte(name.size() / 2) * 11) % kSlots;
    }

    void add(std::string_view name, int key, bool older)
    {
        size_t i = hash(name);
        while (!_entries[i].name.empty())
            i = (i + 1) % kSlots;
        _entries[i] = { name, key, older };
    }
    std::array<Entry, kSlots> _entries {};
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

// A reader of the flat shape the line-list writer produces. Every `false` means "not this
// shape": the caller then reads the text with its map reader, which decides what it holds.
class FlatReader : public JsonText::Scanner {
public:
    using Scanner::Scanner;

    // The member name `name` (checked, without escapes) written again here, quotes included.
    bool takeName(std::string_view name)
    {
        if (size_t(_end - _p) < name.size() + 2 || _p[0] != '"' || _p[name.size() + 1] != '"'
            || !sameBytes(_p + 1, name.data(), name.size()))
            return false;
        _p += name.size() + 2;
        return true;
    }

    // A string; `body` is its text between the quotes as written. Surrogates, paired or not,
    // are read apart by the two map readers.
    bool string(std::string_view& body, bool& escaped)
    {
        bool surrogate = false;
        return Scanner::string(body, escaped, surrogate) && !surrogate;
    }

    static QString decoded(std::string_view body, bool escaped)
    {
        if (!escaped)
            return sharedText(body);
        QString result;
        size_t runStart = 0;
        const auto flush = [&](size_t upTo) {
            if (upTo > runStart)
                result += JsonText::utf8RunBetweenEscapes(body.data() + runStart, qsizetype(upTo - runStart));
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
                    code = code * 16 + Scanner::hexValue(body[i + size_t(k)]);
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
        Number number;
        if (!Scanner::number(number))
            return false;
        if (number.isInteger()) {
            if (number.integerEnd - number.begin - (number.negative ? 1 : 0) > 15 || (number.digits == 0 && number.negative))
                return false;
            out.integer = number.smallInteger();
            out.kind = Kind::integer;
            return true;
        }
        out.kind = Kind::real;
        // A value no one reads only needs to be one both map readers take: without an exponent
        // and with few digits it cannot overflow nor vanish.
        if (!wanted && !number.exponent && number.integerEnd - number.begin < 300)
            return true;
        if (number.isShortReal()) {
            if (number.digits == 0 && number.negative)
                return false;
            out.real = number.shortReal();
            return true;
        }
        double d = 0;
        if (std::from_chars(number.begin, number.end, d).ec != std::errc() || !std::isfinite(d))
            return false;
        if (d == 0) {
            if (number.negative)
                return false;
            for (const char* q = number.begin; q < number.end && *q != 'e' && *q != 'E'; ++q) {
                if (*q >= '1' && *q <= '9')
                    return false; // too small for a double
            }
        }
        out.real = d;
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
};

} // namespace

QList<QVariantMap> StoredLineList::mapsReadByQt(const QByteArray& text, QString* error)
{
    QList<QVariantMap> maps;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = parseError.errorString();
        return maps;
    }
    if (!document.isArray())
        return maps;
    const QJsonArray array = document.array();
    maps.reserve(array.size());
    for (const QJsonValue& element : array) {
        if (element.isObject())
            maps.append(element.toObject().toVariantMap());
    }
    return maps;
}

QList<QVariantMap> StoredLineList::mapsReadByJsonText(const QByteArray& text)
{
    QList<QVariantMap> maps;
    bool ok = false;
    const QVariant parsed = JsonText::parse(text, &ok);
    if (!ok || parsed.typeId() != QMetaType::QVariantList)
        return maps;
    for (const QVariant& element : parsed.toList()) {
        if (element.typeId() == QMetaType::QVariantMap)
            maps.append(element.toMap());
    }
    return maps;
}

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

QVariant StoredLineList::Slot::variant() const
{
    switch (kind) {
    case Kind::absent:
    case Kind::null: return QVariant();
    case Kind::flag: return QVariant(flag);
    case Kind::integer: return QVariant(integer);
    case Kind::real: return QVariant(real);
    case Kind::text: return QVariant(FlatReader::decoded(text, escaped));
    case Kind::textList: return QVariant(FlatReader::texts(text));
    }
    return QVariant();
}

QString textForm(const StoredLineList::Slot& s)
{
    using Kind = StoredLineList::Slot::Kind;
    switch (s.kind) {
    case Kind::absent:
    case Kind::null: return QString();
    case Kind::text: return FlatReader::decoded(s.text, s.escaped);
    default: return NumberText::of(s.variant());
    }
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
    Slot scratch;
    struct Named {
        std::string_view name;
        int key = -1;
        bool older = false;
    };
    constexpr size_t kRemembered = 64;
    std::vector<Named> names;
    names.reserve(kRemembered);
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
                for (size_t member = 0;; ++member) {
                    in.skipSpace();
                    // Most lines name their keys in the order of the line before them: a name
                    // written again there needs no scan nor lookup.
                    bool older = false;
                    int key = -1;
                    if (member < names.size() && in.takeName(names[member].name)) {
                        key = names[member].key;
                        older = names[member].older;
                    } else {
                        std::string_view name;
                        bool escaped = false;
                        if (!in.string(name, escaped) || escaped)
                            return false;
                        key = name.empty() ? -1 : keys.find(name, older);
                        if (member < names.size())
                            names[member] = { name, key, older };
                        else if (member < kRemembered)
                            names.push_back({ name, key, older });
                    }
                    in.skipSpace();
                    if (!in.take(':'))
                        return false;
                    in.skipSpace();
                    if (older) {
                        line.direct = false; // the reader of maps weighs the two spellings
                        key = -1;
                    }
                    // The value is read into its place (a key seen twice leaves the line to the
                    // map reader, and its second value is of no use).
                    const bool first = key >= 0 && line.values[size_t(key)].kind == Kind::absent;
                    Slot& value = first ? line.values[size_t(key)] : scratch;
                    if (in.at('[') && key == SerialNumbers) {
                        if (!in.textList(value))
                            return false;
                    } else if (in.at('{') || in.at('[') || !in.scalar(value, key >= 0)) {
                        return false;
                    }
                    if (key >= 0 && (!first || !accepts(Key(key), value.kind)))
                        line.direct = false;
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
            if (!in.scalar(scratch, false))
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
