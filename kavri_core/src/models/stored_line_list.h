#pragma once

#include <QByteArray>
#include <QList>
#include <QVariant>
#include <QVariantMap>

#include <array>
#include <string_view>
#include <vector>

// The stored lines of a ticket (the items_json text) read straight from their UTF-8 text, for
// the readers that open a ticket: a line of the usual shape gives its values without a map
// and without a parse of each key, and CartItem::fromStoredLine reads them exactly as fromMap
// reads the map of that line. A line of any other shape (values of another kind, aliased keys,
// a repeated key), and a text the direct reading does not take at all (nested values, escapes
// that need care, numbers that two parsers read apart), are read by the caller's own map
// reader, so every stored form reads as it always did.
class StoredLineList {
public:
    // The keys CartItem reads, with `snake` their stored name.
    enum Key {
        ProductId, Quantity, UnitPriceTtc, DiscountPercent, DiscountAmount, DiscountType, SerialNumber, SerialNumbers,
        VariantId, LotId, VariantLabel, LotNumber, Note, Course, SentToKitchenQty, IsHeld, IsComp, SeatNumber, VatRate,
        VatRateOverride, CompReason, LineId, ModifiersJson, KeyCount
    };
    static const char* keyName(Key key);

    // Reads a whole list as maps in the caller's reading (elements that are not objects
    // dropped); malformed text gives no maps.
    using MapReader = QList<QVariantMap> (*)(const QByteArray& text);
    // The two map readings of stored lines: Qt's JSON reader (the cart's open tabs; `error`,
    // when given, receives why a text was refused) and JsonText's (the store's checks). They
    // read some forms apart (3.0, -0.0), which the direct reading leaves to them.
    static QList<QVariantMap> mapsReadByQt(const QByteArray& text, QString* error = nullptr);
    static QList<QVariantMap> mapsReadByJsonText(const QByteArray& text);

    StoredLineList(const QByteArray& text, MapReader reader);

    qsizetype size() const { return qsizetype(_lines.size()); }
    // The line's values can be read directly (value() and CartItem::fromStoredLine).
    bool isDirect(qsizetype line) const { return _lines[size_t(line)].direct; }
    // A value of a direct line as the map reader would give it; invalid when the key is absent.
    QVariant value(qsizetype line, Key key) const { return slot(line, key).variant(); }
    // The line as the map reader reads it (for a direct line, read from its own text now).
    QVariantMap map(qsizetype line) const;

    // A value as written: decoded when it is asked for, so that the values of the keys no
    // reading asks for cost nothing. It answers the questions RecordReading asks of a QVariant
    // (isAbsent, isNumber, textForm...) exactly as variant() would, without building one, so
    // that one set of reading rules serves both the map and the direct reading.
    struct Slot {
        enum class Kind : quint8 { absent, null, flag, integer, real, text, textList } kind = Kind::absent;
        bool escaped = false; // a text holding escapes
        bool flag = false;
        union {
            qint64 integer = 0;
            double real;
        };
        std::string_view text; // a text's body between its quotes; a list of texts as written

        // The value as the map reader gives it; invalid when absent or null.
        QVariant variant() const;
        double toDouble() const { return kind == Kind::real ? real : kind == Kind::integer ? double(integer) : variant().toDouble(); }
        qint64 toLongLong() const { return kind == Kind::integer ? integer : variant().toLongLong(); }
        bool toBool() const { return kind == Kind::flag ? flag : variant().toBool(); }

        friend bool isAbsent(const Slot& s) { return s.kind == Kind::absent || s.kind == Kind::null; }
        friend bool isNumber(const Slot& s) { return s.kind == Kind::integer || s.kind == Kind::real; }
        friend bool isIntegral(const Slot& s) { return s.kind == Kind::integer; }
        friend bool isTruthValue(const Slot& s) { return s.kind == Kind::flag; }
        friend bool isText(const Slot& s) { return s.kind == Kind::text; }
        friend QString textForm(const Slot& s);
    };
    // A value of a direct line; its kind is absent when the key is.
    const Slot& slot(qsizetype line, Key key) const { return _lines[size_t(line)].values[key]; }

private:
    struct Line {
        bool direct = false;
        std::string_view text; // a direct line's object as written, within _text; empty for a line read as a map
        std::array<Slot, KeyCount> values {};
        QVariantMap map; // a line read by the map reader
    };
    bool readDirect();

    QByteArray _text;
    MapReader _reader;
    std::vector<Line> _lines;
};
