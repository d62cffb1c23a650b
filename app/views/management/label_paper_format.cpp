/*
 * Defines the label papers on offer and the French texts that describe them. Three small builders,
 * one for each paper category, fill a fixed table that is made at the first request and then
 * shared. Lookups by id and the default format go through that table, while the text functions
 * work from the format they are given and switch on its category. A new category therefore needs a
 * builder and a case in each of those switches.
 */
#include "views/management/label_paper_format.h"

#include <QRegularExpression>

namespace {

const QString kTimes = QString(QChar(0x00D7));

// For a continuous roll, `w` is the width of the paper and not of one label: the 80 mm roll keeps
// 80 with one column or four. Rolls have no row count.
LabelPaperFormat roll(const char* id, const QString& label, const QString& shortLabel, double w, double h, int columns)
{
    // Under 60 the list of column counts stops at 2, otherwise it goes to 4: the 57 and 58 mm
    // rolls get 1 and 2, the 80 and 110 mm ones 1 to 4.
    const bool narrow = w < 60;
    return {QString::fromLatin1(id), label, shortLabel, QStringLiteral("Rouleaux Thermiques Continus (Ticket)"), PaperCategory::continuousRoll, w, h,
            columns, narrow ? QList<int>{1, 2} : QList<int>{1, 2, 3, 4}, std::nullopt};
}

// Here `w` and `h` measure one label, and `columns` says how many lie side by side: "3x(25x15)" is
// passed as 25, 15 and 3. The list of column counts stays at 1 even then, since the layout is cut
// into the paper.
LabelPaperFormat dieCut(const char* id, const QString& label, const QString& shortLabel, double w, double h, int columns = 1)
{
    return {QString::fromLatin1(id), label, shortLabel, QStringLiteral("Rouleaux Étiquettes Autocollantes"), PaperCategory::dieCutRoll, w, h, columns,
            {1}, std::nullopt};
}

// Sizes are those of one label, as for die-cut rolls. This is the one builder that fills in the
// rows, which the texts multiply by the columns to get the labels on a sheet.
LabelPaperFormat sheet(const char* id, const QString& label, const QString& shortLabel, double w, double h, int columns, int rows)
{
    return {QString::fromLatin1(id), label, shortLabel, QStringLiteral("Planches d'Étiquettes A4"), PaperCategory::sheetA4, w, h, columns, {1}, rows};
}

// Sizes are typed with an "x" between them and shown with the multiplication sign; the "x"
// of words ("Maxi") stays.
QString x(const char* text)
{
    // The first branch takes an "x" after a digit or a closing bracket and before a digit or an
    // opening one, the second an "x" between two spaces. In "3x(25x15)" both are replaced, in "3
    // col x 8 lignes" the one between spaces. The neighbours are looked at but not consumed, so
    // the replacement touches the "x" alone. The expression is compiled once and kept.
    static const QRegularExpression between(QStringLiteral("(?<=[0-9)])x(?=[0-9(])|(?<= )x(?= )"));
    return QString::fromUtf8(text).replace(between, kTimes);
}

// The size and the columns stand twice in most rows, as numbers and inside the texts, and nothing
// compares them: a change to one must be made in the other. Ids must stay unique, because the
// lookup stops at the first match, and `defaultFormat` names two of them. Texts go through `x`
// where they contain a size to convert; those without one are plain literals.
std::vector<LabelPaperFormat> buildTable()
{
    return {
        roll("roll_80_1col", QStringLiteral("80 mm - 1 colonne (Plein format standard)"), QStringLiteral("80 mm (1 col)"), 80, 35, 1),
        roll("roll_80_2col", QStringLiteral("80 mm - 2 colonnes (2 étiquettes côte-à-côte)"), QStringLiteral("80 mm (2 col)"), 80, 30, 2),
        roll("roll_80_3col", QStringLiteral("80 mm - 3 colonnes (3 étiquettes côte-à-côte)"), QStringLiteral("80 mm (3 col)"), 80, 25, 3),
        roll("roll_80_4col", QStringLiteral("80 mm - 4 colonnes (4 mini-étiquettes bijoux/câbles)"), QStringLiteral("80 mm (4 col)"), 80, 20, 4),
        roll("roll_58_1col", QStringLiteral("58 mm - 1 colonne (Compact standard caisse)"), QStringLiteral("58 mm (1 col)"), 58, 32, 1),
        roll("roll_58_2col", QStringLiteral("58 mm - 2 colonnes (2 étiquettes mini côte-à-côte)"), QStringLiteral("58 mm (2 col)"), 58, 24, 2),
        roll("roll_57_1col", QStringLiteral("57 mm - 1 colonne (Terminal mobile / TPE)"), QStringLiteral("57 mm (1 col)"), 57, 30, 1),
        roll("roll_57_2col", QStringLiteral("57 mm - 2 colonnes (2 étiquettes TPE)"), QStringLiteral("57 mm (2 col)"), 57, 22, 2),
        roll("roll_110_1col", QStringLiteral("110 mm - 1 colonne (Large 4 pouces plein format)"), QStringLiteral("110 mm (1 col)"), 110, 50, 1),
        roll("roll_110_2col", x("110 mm - 2 colonnes (2 grandes étiquettes 52x40 mm)"), QStringLiteral("110 mm (2 col)"), 110, 40, 2),
        roll("roll_110_3col", x("110 mm - 3 colonnes (3 étiquettes 35x30 mm)"), QStringLiteral("110 mm (3 col)"), 110, 30, 3),
        roll("roll_110_4col", x("110 mm - 4 colonnes (4 étiquettes 25x22 mm)"), QStringLiteral("110 mm (4 col)"), 110, 22, 4),
        dieCut("diecut_25x15", x("25 x 15 mm (Micro / Bijouterie, Bagues & Câbles fins)"), x("25x15 mm"), 25, 15),
        dieCut("diecut_25x15_3col", x("25 x 15 mm - 3 colonnes (3 étiquettes côte-à-côte)"), x("3x(25x15) mm"), 25, 15, 3),
        dieCut("diecut_30x20", x("30 x 20 mm (Micro Rayon / Câbles, Adaptateurs & Flacons)"), x("30x20 mm"), 30, 20),
        dieCut("diecut_30x20_2col", x("30 x 20 mm - 2 colonnes (2 étiquettes côte-à-côte)"), x("2x(30x20) mm"), 30, 20, 2),
        dieCut("diecut_32x19", x("32 x 19 mm (Standard Bijouterie, Lunettes & Optique)"), x("32x19 mm"), 32, 19),
        dieCut("diecut_35x25", x("35 x 25 mm (Compact Accessoires & Télécom)"), x("35x25 mm"), 35, 25),
        dieCut("diecut_35x25_2col", x("35 x 25 mm - 2 colonnes (2 étiquettes côte-à-côte)"), x("2x(35x25) mm"), 35, 25, 2),
        dieCut("diecut_40x20", x("40 x 20 mm (Pharmacie, Cosmétique & Connectique)"), x("40x20 mm"), 40, 20),
        dieCut("diecut_40x25", x("40 x 25 mm (Standard Rayon Supermarché & Magasin)"), x("40x25 mm"), 40, 25),
        dieCut("diecut_40x25_2col", x("40 x 25 mm - 2 colonnes (2 étiquettes côte-à-côte)"), x("2x(40x25) mm"), 40, 25, 2),
        dieCut("diecut_40x30", x("40 x 30 mm (Standard Retail, Habillement & Rayon)"), x("40x30 mm"), 40, 30),
        dieCut("diecut_50x25", x("50 x 25 mm (Standard Électronique & Pièces Détachées)"), x("50x25 mm"), 50, 25),
        dieCut("diecut_50x30", x("50 x 30 mm (Grand Rayon Informatique & Smartphones)"), x("50x30 mm"), 50, 30),
        dieCut("diecut_50x30_2col", x("50 x 30 mm - 2 colonnes (2 étiquettes côte-à-côte)"), x("2x(50x30) mm"), 50, 30, 2),
        dieCut("diecut_50x40", x("50 x 40 mm (Rayon Description Longue & Spécifications)"), x("50x40 mm"), 50, 40),
        dieCut("diecut_58x40", x("58 x 40 mm (Standard Thermique Direct 2\" Xprinter/Zebra)"), x("58x40 mm"), 58, 40),
        dieCut("diecut_60x40", x("60 x 40 mm (Standard Logistique Cartons & Emballages)"), x("60x40 mm"), 60, 40),
        dieCut("diecut_70x40", x("70 x 40 mm (Grand format Étagère & Tête de Gondole)"), x("70x40 mm"), 70, 40),
        dieCut("diecut_80x50", x("80 x 50 mm (Maxi format Boîtes Smartphones & Tablettes)"), x("80x50 mm"), 80, 50),
        dieCut("diecut_100x50", x("100 x 50 mm (Format Bacs & Rayonnages Entrepôt)"), x("100x50 mm"), 100, 50),
        dieCut("diecut_100x75", x("100 x 75 mm (Grand format Logistique & Fiches Produits)"), x("100x75 mm"), 100, 75),
        dieCut("diecut_100x150", x("100 x 150 mm / 4x6\" (Format Transporteur / Mondial Relay / DHL)"), x("100x150 mm"), 100, 150),
        sheet("a4_24", x("A4 - 24 étiquettes (3 col x 8 lignes - 70x37 mm)"), QStringLiteral("A4 (24 ét.)"), 70, 37, 3, 8),
        sheet("a4_40", x("A4 - 40 étiquettes (4 col x 10 lignes - 52.5x29.7 mm)"), QStringLiteral("A4 (40 ét.)"), 52.5, 29.7, 4, 10),
        sheet("a4_65", x("A4 - 65 étiquettes (5 col x 13 lignes - 38x21.2 mm)"), QStringLiteral("A4 (65 ét.)"), 38, 21.2, 5, 13),
    };
}

} // namespace

// The switch has no default case, which lets a compiler warn when a category is added and not
// handled. The empty string at the end serves a value outside the enumeration.
QString enumName(PaperCategory category)
{
    switch (category) {
    case PaperCategory::continuousRoll:
        return QStringLiteral("PaperCategory.continuousRoll");
    case PaperCategory::dieCutRoll:
        return QStringLiteral("PaperCategory.dieCutRoll");
    case PaperCategory::sheetA4:
        return QStringLiteral("PaperCategory.sheetA4");
    }
    return QString();
}

namespace LabelPaper {

// Built on the first call and kept until the program ends, so references to its elements stay
// valid. The language guarantees a single initialisation, even when several threads call at once.
const std::vector<LabelPaperFormat>& formats()
{
    static const std::vector<LabelPaperFormat> table = buildTable();
    return table;
}

// Compares ids exactly, case included, and returns a copy. An unknown id gives an empty result, so
// the caller has to choose a fallback, for instance `defaultFormat`.
std::optional<LabelPaperFormat> formatById(const QString& id)
{
    for (const LabelPaperFormat& f : formats())
        if (f.id == id)
            return f;
    return std::nullopt;
}

// Takes the 40 x 25 die-cut label, then the 80 mm roll in two columns, then the first row of the
// table. The later choices matter if an id is renamed or removed; `front` requires a table that is
// not empty. The result is a copy made once, which is why a reference to it can be returned.
const LabelPaperFormat& defaultFormat()
{
    static const LabelPaperFormat chosen = formatById(QStringLiteral("diecut_40x25"))
                                               .value_or(formatById(QStringLiteral("roll_80_2col")).value_or(formats().front()));
    return chosen;
}

// `columns` counts for continuous rolls, where the number of columns can differ from the format's
// own. Die-cut rolls and sheets ignore it and describe the format as it is defined.
QString formatDescription(const LabelPaperFormat& format, int columns)
{
    const QString w = QString::number(format.wholeWidth());
    switch (format.category) {
    case PaperCategory::continuousRoll:
        return QStringLiteral("Rouleau continu thermique ") + w + QStringLiteral(" mm • ") + QString::number(columns)
            + QStringLiteral(" étiquette(s) par ligne de coupe");
    case PaperCategory::dieCutRoll:
        return QStringLiteral("Rouleau adhésif prédécoupé ") + w + kTimes + QString::number(format.wholeHeight())
            + QStringLiteral(" mm • Support liner kraft/silicone");
    // The total is worked out from the grid: 3 columns and 8 rows give 24 labels. A format without
    // rows counts as a single row.
    case PaperCategory::sheetA4:
        return QStringLiteral("Planche A4 • %1 colonnes × %2 lignes = %3 étiquettes")
            .arg(format.columns)
            .arg(format.rows.value_or(1))
            .arg(format.columns * format.rows.value_or(1));
    }
    return QString();
}

// Describes how the labels lie on their backing: a die-cut roll with 2 columns gets the
// side-by-side text with its count, one with a single column the one-label text.
QString supportText(const LabelPaperFormat& format)
{
    switch (format.category) {
    case PaperCategory::dieCutRoll:
        return format.columns < 2 ? QStringLiteral("Rouleau adhésif 1 étiquette par rangée")
                                  : QStringLiteral("Bande support %1 étiquettes côte-à-côte").arg(format.columns);
    case PaperCategory::sheetA4:
        return QStringLiteral("Planche A4 (%1 col × %2 lignes)").arg(format.columns).arg(format.rows.value_or(8));
    // A continuous roll has no precut labels to describe and gives an empty string, so a caller
    // must be ready for no text.
    case PaperCategory::continuousRoll:
        break;
    }
    return QString();
}

// Uses the whole width and height, as the die-cut text of `formatDescription` does, so the two
// show the same size for one format.
QString sizeBadge(const LabelPaperFormat& format)
{
    return QString::number(format.wholeWidth()) + kTimes + QString::number(format.wholeHeight()) + QStringLiteral(" mm");
}

// Returns the name of an icon and not the icon itself; a value outside the enumeration gives an
// empty name.
QString categoryIcon(PaperCategory category)
{
    switch (category) {
    case PaperCategory::continuousRoll:
        return QStringLiteral("receipt_long");
    case PaperCategory::dieCutRoll:
        return QStringLiteral("local_offer");
    case PaperCategory::sheetA4:
        return QStringLiteral("grid_view");
    }
    return QString();
}

} // namespace LabelPaper
