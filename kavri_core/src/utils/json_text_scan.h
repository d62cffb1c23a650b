#pragma once

#include <QString>
#include <QStringDecoder>
#include <QtGlobal>

#include <array>
#include <bit>
#include <cstring>
#include <string_view>

// The in-place scanning of JSON text that both readers of stored JSON share: the parser of
// JsonText (parse, readArray, readArrayMembers) and the direct reading of stored ticket lines
// (StoredLineList). It finds and checks tokens without decoding them; each reader decides what
// a token means to it. Every `false` is text that is not that token.
namespace JsonText {

// A run of UTF-8 between the escapes of a string that has some. Qt's reader keeps every
// byte-order mark of such a string, even one that opens it (it drops that one only from a
// string without escapes, as QString::fromUtf8 does), and so do ours.
inline QString utf8RunBetweenEscapes(const char* data, qsizetype size)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(data, size));
}

class Scanner {
public:
    Scanner(const char* begin, const char* end)
        : _p(begin)
        , _end(end)
    {
    }

    const char* position() const { return _p; }
    bool atEnd() const { return _p >= _end; }
    bool at(char c) const { return _p < _end && *_p == c; }
    bool take(char c)
    {
        if (!at(c))
            return false;
        ++_p;
        return true;
    }

    void skipSpace()
    {
        while (_p < _end && (*_p == ' ' || *_p == '\t' || *_p == '\n' || *_p == '\r'))
            ++_p;
    }

    bool literal(std::string_view word)
    {
        if (size_t(_end - _p) < word.size() || std::memcmp(_p, word.data(), word.size()) != 0)
            return false;
        _p += word.size();
        return true;
    }

    static int hexValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // A string whose opening quote is at the position, its escapes checked; `body` is its text
    // between the quotes as written. `surrogate` tells whether a \u escape names a surrogate
    // (which the readers weigh apart).
    bool string(std::string_view& body, bool& escaped, bool& surrogate)
    {
        if (!take('"'))
            return false;
        const char* start = _p;
        escaped = false;
        surrogate = false;
        while (true) {
            skipPlain();
            if (_p >= _end)
                return false;
            const char c = *_p;
            if (c == '"') {
                body = std::string_view(start, size_t(_p - start));
                ++_p;
                return true;
            }
            if (c != '\\')
                return false; // a control character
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
                surrogate = surrogate || (code >= 0xD800 && code <= 0xDFFF);
                _p += 6;
                continue;
            }
            if (e != '"' && e != '\\' && e != '/' && e != 'b' && e != 'f' && e != 'n' && e != 'r' && e != 't')
                return false;
            _p += 2;
        }
    }

    // A number as written, checked against the JSON grammar.
    struct Number {
        const char* begin = nullptr;
        const char* end = nullptr;
        const char* integerEnd = nullptr; // where the digits before any point end
        bool negative = false;
        bool exponent = false;
        quint64 digits = 0; // the first 19 digits, point left out
        int digitCount = 0; // every digit, point left out (a leading zero counts)
        int fractionDigits = 0;

        bool isInteger() const { return integerEnd == end; }
        // The value when it is an integer of up to 18 digits (which an integer holds exactly).
        qint64 smallInteger() const { return negative ? -qint64(digits) : qint64(digits); }
        // Whether real() gives the nearest double, as from_chars does: digits and a power of
        // ten both exact in a double, whose quotient is then correctly rounded.
        bool isShortReal() const { return !exponent && digitCount <= 15; }
        double shortReal() const
        {
            static constexpr double kPowers[] = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13,
                1e14, 1e15 };
            const double magnitude = double(digits) / kPowers[fractionDigits];
            return negative ? -magnitude : magnitude;
        }
    };

    bool number(Number& out)
    {
        out = Number();
        out.begin = _p;
        out.negative = take('-');
        if (_p >= _end || !isDigit(*_p))
            return false;
        if (*_p == '0') {
            ++_p;
            out.digitCount = 1;
        } else {
            digitsInto(out);
        }
        out.integerEnd = _p;
        if (take('.')) {
            if (_p >= _end || !isDigit(*_p))
                return false;
            const int before = out.digitCount;
            digitsInto(out);
            out.fractionDigits = out.digitCount - before;
        }
        if (at('e') || at('E')) {
            out.exponent = true;
            ++_p;
            if (at('+') || at('-'))
                ++_p;
            if (_p >= _end || !isDigit(*_p))
                return false;
            while (_p < _end && isDigit(*_p))
                ++_p;
        }
        out.end = _p;
        return true;
    }

protected:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    void digitsInto(Number& out)
    {
        while (_p < _end && isDigit(*_p)) {
            if (out.digitCount < 19)
                out.digits = out.digits * 10 + quint64(*_p - '0');
            ++out.digitCount;
            ++_p;
        }
    }

    // Passes over the bytes a string holds as they are (not its closing quote, an escape nor a
    // control character), eight at a time while they last.
    void skipPlain()
    {
        constexpr quint64 kOnes = 0x0101010101010101ULL;
        constexpr quint64 kHigh = 0x8080808080808080ULL;
        const auto hasZero = [](quint64 w) { return (w - kOnes) & ~w & kHigh; };
        while (_end - _p >= 8) {
            quint64 w;
            std::memcpy(&w, _p, sizeof w);
            // A quote, a backslash or a byte below 0x20 (bytes of multi-byte characters, with
            // their high bit set, are plain).
            const quint64 special = hasZero(w ^ (kOnes * '"')) | hasZero(w ^ (kOnes * '\\')) | ((w - kOnes * 0x20) & ~w & kHigh);
            if (special) {
                // The lowest marked byte is the first special one (marks above it may be wrong).
                if constexpr (std::endian::native == std::endian::little) {
                    _p += std::countr_zero(special) / 8;
                    return;
                }
                break;
            }
            _p += 8;
        }
        while (_p < _end && kPlain[static_cast<unsigned char>(*_p)])
            ++_p;
    }

    static constexpr std::array<bool, 256> kPlain = [] {
        std::array<bool, 256> plain {};
        for (int c = 0x20; c < 256; ++c)
            plain[size_t(c)] = c != '"' && c != '\\';
        return plain;
    }();

    const char* _p;
    const char* _end;
};

} // namespace JsonText
