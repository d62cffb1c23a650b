/*
 * Converts the receipt paper width to and from text through one shared name table, and gives its
 * line capacity in characters and in dots.
 */
#include "core/hardware/paper_size_width.h"

#include "utils/enum_names.h"

namespace {

const EnumNames<PaperSizeWidth>& names()
{
    static const EnumNames<PaperSizeWidth> table({{PaperSizeWidth::mm58, "mm58"}, {PaperSizeWidth::mm80, "mm80"}},
                                                 PaperSizeWidth::mm80, {{"58mm", PaperSizeWidth::mm58}, {"80mm", PaperSizeWidth::mm80}});
    return table;
}

} // namespace

QString enumName(PaperSizeWidth width)
{
    return names().name(width);
}

PaperSizeWidth paperSizeWidthFromString(const QString& text)
{
    return names().read(text.trimmed());
}

namespace PaperSizes {

int charactersPerLine(PaperSizeWidth width)
{
    return width == PaperSizeWidth::mm58 ? 32 : 48;
}

// Must stay charactersPerLine times kCharacterDots: 32 x 12 = 384 and 48 x 12 = 576.
int dotsPerLine(PaperSizeWidth width)
{
    return width == PaperSizeWidth::mm58 ? 384 : 576;
}

} // namespace PaperSizes
