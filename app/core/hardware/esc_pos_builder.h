#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

#include "core/hardware/paper_size_width.h"

enum class PosAlign { left, center, right };

// Style of a text line or a column. Width and height are multipliers from 1 to 8.
struct PosStyles {
    PosAlign align = PosAlign::left;
    bool bold = false;
    bool reverse = false;
    int width = 1;
    int height = 1;

    bool operator==(const PosStyles&) const = default;

    static PosStyles centered(bool bold = false) { return PosStyles{PosAlign::center, bold}; }
    static PosStyles righted(bool bold = false) { return PosStyles{PosAlign::right, bold}; }
};

// One column of a row: a width of 1 to 12 grid units and its text.
struct PosColumn {
    PosColumn(int width, const QString& text, const PosStyles& styles = {})
        : width(width)
        , text(text)
        , styles(styles)
    {
    }

    int width = 12;
    QString text;
    PosStyles styles;
};

// The ESC/POS commands our documents are made of. Every operation returns the bytes it
// produces; the builder only remembers the printer's current style, so that a style
// command is sent only when it changes. Text is written as ISO-8859-1; control characters
// in text are dropped, so a text can never carry a printer command.
class EscPosBuilder {
public:
    explicit EscPosBuilder(PaperSizeWidth paper);

    PaperSizeWidth paper() const { return _paper; }
    int dotsPerLine() const;
    int charactersPerLine() const;

    QByteArray reset();
    // ESC a n whatever the current alignment (for raster images that follow).
    QByteArray forceAlign(PosAlign align);
    QByteArray text(const QString& text, const PosStyles& styles = {});
    // A row of columns whose widths add up to 12; text that does not fit a column continues
    // on rows below it. An invalid row gives no bytes and sets ok to false.
    QByteArray row(const std::vector<PosColumn>& columns, bool* ok = nullptr);
    QByteArray hr(QChar character = QLatin1Char('-'));
    QByteArray feed(int lines);
    QByteArray emptyLines(int lines);
    QByteArray cut();
    QByteArray drawer();
    QByteArray qrCode(const QString& data, int moduleSize);
    // CODE128 with the data given (a code set prefix such as "{B" included), as wide as the
    // paper allows: bars of 3 dots, else 2; a trailing run of digits in code set B is read two
    // to a bar (code set C) where the plain form is too wide. Empty or over-long data (more than
    // 255 bytes), or a symbol wider than the paper even so: empty bytes and ok false.
    QByteArray code128(const QString& data, bool* ok = nullptr);
    // The CODE128 symbol's width in modules (start, data, check and stop), from its GS k data.
    static int code128Modules(const QByteArray& payload);
    // EAN-13 of 13 digits, `heightDots` high, centred, its digits below it or not.
    QByteArray ean13(const QString& digits, int heightDots, bool withDigits);
    // A raster image (GS v 0) whose rows are packed MSB first, `widthBytes` bytes each.
    QByteArray rasterImage(const QByteArray& packedRows, int widthBytes, int heightDots);

    // Text as the printer receives it: ISO-8859-1, the builder's two replacements applied,
    // control characters dropped, characters outside Latin-1 as '?'.
    static QByteArray encodeText(const QString& text);

    // Grid position of a unit boundary, 0 to 12.
    int gridPosition(int unit) const;

private:
    QByteArray styleCommands(const PosStyles& styles);
    QByteArray alignCommand(PosAlign align);

    PaperSizeWidth _paper;
    PosStyles _current;
};
