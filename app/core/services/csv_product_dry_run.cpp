/*
 * Works out, without writing to the catalogue, what importing a mapped product sheet would do with
 * each row: create an article, update one or skip the row with a reason. The stored products are
 * first indexed by normalised barcode and reference, then the rows are taken in file order, since
 * an earlier row can turn a later one into an update. Cells are read as trimmed text, numbers go
 * through one tolerant parser, and values that a spreadsheet may have distorted are refused rather
 * than guessed. The result holds the finished rows and a tally for each action. A sample sheet in
 * the expected layout is built here as well.
 */
#include "core/services/csv_product_dry_run.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

const QString kDefaultCategory = QStringLiteral("Général");

std::optional<QString> nonEmpty(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// How a spreadsheet writes a long number it shows in scientific form ("6,11104E+12"): the digits
// of the code are gone, and every code of the column that starts alike reads the same.
bool isScientificNotation(const std::optional<QString>& code)
{
    // The sign of the exponent is required: "6,11104E+12" matches, while a code such as "12E5" is
    // left alone as a genuine code.
    static const QRegularExpression pattern(QStringLiteral("^[0-9]+([.,][0-9]+)?[eE][+-][0-9]+$"));
    return code && pattern.match(*code).hasMatch();
}

QString scientificNotationMessage(const QString& what, const QString& code)
{
    return what + QStringLiteral(" illisible (\"") + code + QStringLiteral("\") : le tableur l'a écrit en notation scientifique");
}

// One dot or comma before exactly three digits: thousands to one spreadsheet, decimals to
// another. A selling price read the wrong way is a thousand times off.
bool readsTwoWays(const QString& cell)
{
    // "1,250" and "12.500" match. "0,500" does not, as a leading zero can only mean decimals, nor
    // does "1250,000", whose four leading digits rule out a thousands separator.
    static const QRegularExpression pattern(QStringLiteral("^[1-9][0-9]{0,2}[.,][0-9]{3}$"));
    return pattern.match(cell).hasMatch();
}

// The refusal of such a cell, with both readings for the shop to choose from.
QString twoWaysMessage(const QString& what, const QString& cell)
{
    // Expects a cell that readsTwoWays() accepted, so a separator is present. "1,250" splits into
    // "1" and "250" and offers "1250" or "1,25"; "1.000" loses all its decimals and offers "1000"
    // or "1".
    const qsizetype separator = cell.indexOf(QRegularExpression(QStringLiteral("[.,]")));
    const QString whole = cell.left(separator);
    QString decimals = cell.mid(separator + 1);
    const QString asThousands = whole + decimals;
    while (decimals.endsWith(u'0'))
        decimals.chop(1);
    const QString asDecimals = decimals.isEmpty() ? whole : whole + QLatin1Char(',') + decimals;
    return what + QStringLiteral(" ambigu (\"") + cell + QStringLiteral("\") : écrivez ") + asThousands + QStringLiteral(" ou ") + asDecimals;
}

// Missing, unreadable and negative values all become 0.
double positiveOrZero(const std::optional<double>& value)
{
    return value && *value > 0 ? *value : 0.0;
}

// Joins the case-insensitive lookup with the references exactly as stored, which is needed to see
// holders that the first one merges.
struct ProductIndex {
    CsvProductIndex keys;
    // References as stored: two articles may hold ones that differ only by case.
    QHash<QString, qint64> idByExactRef;

    explicit ProductIndex(const QList<Product>& products)
    {
        // Inserting replaces an earlier entry, so among products that share a key the last in the
        // list is the one found.
        for (const Product& product : products) {
            idByExactRef.insert(product.ref, product.id);
            keys.add(product);
        }
    }

    // Whether a stored product other than `product` holds the reference, in any case or as
    // written (the column is unique as written): the row cannot give it to `product`.
    bool refHeldByAnother(const QString& ref, const Product& product) const
    {
        const QString refKey = CsvProductDryRun::matchKey(ref);
        if (refKey.isEmpty())
            return false;
        // With "abc" stored for product 1 and "ABC" for product 2, the normalised index keeps only
        // product 2. A row that matches product 2 by barcode and carries "abc" passes the first
        // test below; only this exact lookup reveals product 1.
        const auto exactHolder = idByExactRef.constFind(ref.trimmed());
        return keys.refKeyHeldByAnother(refKey, product.id) || (exactHolder != idByExactRef.constEnd() && *exactHolder != product.id);
    }

    std::optional<Product> find(const QString& barcodeKey, const QString& refKey) const { return keys.find(barcodeKey, refKey); }
};

} // namespace

// Empty codes are not indexed, otherwise articles without a barcode would all match one another.
void CsvProductIndex::add(const Product& product)
{
    const QString barcode = CsvProductDryRun::matchKey(product.barcode.value_or(QString()));
    if (!barcode.isEmpty())
        byBarcode.insert(barcode, product);
    const QString ref = CsvProductDryRun::matchKey(product.ref);
    if (!ref.isEmpty())
        byRef.insert(ref, product);
}

// The barcode decides first; the reference is tried only when the barcode is empty or unknown.
// Both arguments must already have gone through matchKey(), as the stored keys did.
std::optional<Product> CsvProductIndex::find(const QString& barcodeKey, const QString& refKey) const
{
    if (!barcodeKey.isEmpty()) {
        const auto found = byBarcode.constFind(barcodeKey);
        if (found != byBarcode.constEnd())
            return *found;
    }
    if (!refKey.isEmpty()) {
        const auto found = byRef.constFind(refKey);
        if (found != byRef.constEnd())
            return *found;
    }
    return std::nullopt;
}

bool CsvProductIndex::refKeyHeldByAnother(const QString& refKey, qint64 id) const
{
    const auto holder = byRef.constFind(refKey);
    return !refKey.isEmpty() && holder != byRef.constEnd() && holder->id != id;
}

// The one normal form for comparing codes: " ART-1001 " and "art-1001" give the same key. Index,
// lookups and duplicate checks have to share it.
QString CsvProductDryRun::matchKey(const QString& code)
{
    return code.trimmed().toLower();
}

QString CsvProductDryRun::refTakenMessage(const QString& ref)
{
    return QStringLiteral("Référence \"") + ref + QStringLiteral("\" déjà utilisée par un autre article");
}

// An unmapped column and a row too short to reach it both read as an empty cell, so callers need
// no bounds checks.
QString CsvProductDryRun::cellAt(const QStringList& row, std::optional<int> index)
{
    if (!index || *index < 0 || *index >= row.size())
        return QString();
    return row.at(*index).trimmed();
}

// Accepts a decimal comma, grouping spaces and a percent sign: "1 250,50" becomes "1250.50" and
// "20 %" becomes "20". "1.250,50" turns into "1.250.50", fails the pattern and gives no value.
std::optional<double> CsvProductDryRun::parseNumber(const QString& cell)
{
    QString text = cell.trimmed();
    // Plain, no-break and narrow no-break spaces, which spreadsheets use to group digits.
    text.remove(QChar(0x20)).remove(QChar(0xA0)).remove(QChar(0x202F)).remove(u'%');
    text.replace(u',', u'.');
    if (text.isEmpty())
        return std::nullopt;
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// Each row ends in exactly one action, so the three counts add up to the number of rows. The
// checks run from the most basic fault to the finest, and a skipped row reports only the first
// that applies.
CsvImportDryRun CsvProductDryRun::analyzeRows(const QList<Product>& existingProducts, const CsvColumnMapping& mapping,
                                              const QList<QStringList>& rows, double defaultVatRate)
{
    const ProductIndex index(existingProducts);
    // Keys of the rows that would be created so far; the index knows only products stored before
    // the import.
    QSet<QString> barcodesSeen;
    QSet<QString> refsSeen;
    CsvImportDryRun dryRun;
    const auto column = [&mapping](CsvProductField field) { return mapping.value(field, std::nullopt); };

    for (int position = 0; position < rows.size(); ++position) {
        const QStringList& cells = rows.at(position);
        const auto cell = [&](CsvProductField field) { return cellAt(cells, column(field)); };
        // The field counts from the row only when it is mapped and its cell holds something.
        const auto filled = [&](CsvProductField field) { return column(field).has_value() && !cell(field).isEmpty(); };

        CsvDryRunRow row;
        row.rowNumber = position + 2;
        row.label = cell(CsvProductField::label);
        row.ref = cell(CsvProductField::ref);
        row.barcode = nonEmpty(cell(CsvProductField::barcode));
        const QString categoryCell = cell(CsvProductField::category);
        const QString priceCell = cell(CsvProductField::priceTtc);
        const QString vatCell = cell(CsvProductField::vatRate);
        row.packBarcode = nonEmpty(cell(CsvProductField::packBarcode));
        row.category = categoryCell.isEmpty() ? kDefaultCategory : categoryCell;
        const std::optional<double> price = parseNumber(priceCell);
        const std::optional<double> vat = parseNumber(vatCell);
        // A rate of 0 is valid and kept; a missing one or one outside 0 to 100 gives way to the
        // default.
        row.vatRate = vat && *vat >= 0 && *vat <= 100 ? *vat : defaultVatRate;
        row.costPriceHt = positiveOrZero(parseNumber(cell(CsvProductField::costPriceHt)));
        row.minStockAlert = positiveOrZero(parseNumber(cell(CsvProductField::minStockAlert)));
        row.priceWholesale = positiveOrZero(parseNumber(cell(CsvProductField::priceWholesale)));
        row.packQty = positiveOrZero(parseNumber(cell(CsvProductField::packQty)));
        row.packPriceTtc = positiveOrZero(parseNumber(cell(CsvProductField::packPriceTtc)));
        // Stock is the one quantity allowed to be negative.
        row.stockReel = parseNumber(cell(CsvProductField::stockReel)).value_or(0.0);

        // Holds the message for the first doubtful price, in the order listed. Only the three
        // selling prices are tested; the other numbers go by parseNumber() alone.
        QString ambiguous;
        for (const auto& [field, what] : { std::pair(CsvProductField::priceTtc, QStringLiteral("Prix TTC")),
                                           std::pair(CsvProductField::priceWholesale, QStringLiteral("Prix de gros")),
                                           std::pair(CsvProductField::packPriceTtc, QStringLiteral("Prix du pack")) })
            if (ambiguous.isEmpty() && readsTwoWays(cell(field)))
                ambiguous = twoWaysMessage(what, cell(field));

        if (row.label.isEmpty()) {
            row.priceTtc = price.value_or(0.0);
            row.action = CsvDryRunAction::skip;
            row.message = QStringLiteral("Désignation manquante");
        } else if (!price || *price < 0) {
            // A price of 0 is accepted: only a missing, unreadable or negative one leads here.
            row.action = CsvDryRunAction::skip;
            row.priceTtc = 0;
            row.message = priceCell.isEmpty() ? QStringLiteral("Prix TTC manquant")
                                              : QStringLiteral("Prix TTC invalide (\"") + priceCell + QStringLiteral("\")");
        } else if (!ambiguous.isEmpty()) {
            row.action = CsvDryRunAction::skip;
            // Shows 0 when the selling price itself is the doubtful cell; when it is the wholesale
            // or pack price, the selling price was read without doubt and is shown.
            row.priceTtc = readsTwoWays(priceCell) ? 0 : *price;
            row.message = ambiguous;
        } else if (isScientificNotation(row.barcode) || isScientificNotation(row.packBarcode)) {
            row.action = CsvDryRunAction::skip;
            row.priceTtc = *price;
            row.message = isScientificNotation(row.barcode) ? scientificNotationMessage(QStringLiteral("Code-barres"), *row.barcode)
                                                            : scientificNotationMessage(QStringLiteral("Code-barres du pack"), *row.packBarcode);
        } else {
            row.priceTtc = *price;
            const QString barcodeKey = matchKey(row.barcode.value_or(QString()));
            const QString refKey = matchKey(row.ref);
            const std::optional<Product> existing = index.find(barcodeKey, refKey);
            // Two rows with the same new barcode give one creation and one update, because the
            // second would find the article that the first had created.
            const bool duplicate = (!barcodeKey.isEmpty() && barcodesSeen.contains(barcodeKey)) || (!refKey.isEmpty() && refsSeen.contains(refKey));
            if (existing && index.refHeldByAnother(row.ref, *existing)) {
                // The row matched one product by its barcode, yet its reference belongs to a
                // different one, so writing it would clash.
                row.action = CsvDryRunAction::skip;
                row.message = CsvProductDryRun::refTakenMessage(row.ref);
            } else if (existing || duplicate) {
                // An empty cell means "leave as stored", so the row is completed from the matched
                // product. A repeat of a new article has no stored product yet and falls back to
                // empty texts, defaults or 0.
                row.action = CsvDryRunAction::update;
                if (row.ref.isEmpty())
                    row.ref = existing ? existing->ref : QString();
                if (!row.barcode && existing)
                    row.barcode = existing->barcode;
                if (categoryCell.isEmpty())
                    row.category = existing && !existing->category.isEmpty() ? existing->category : kDefaultCategory;
                if (vatCell.isEmpty())
                    row.vatRate = existing ? existing->vatRate : defaultVatRate;
                // Tells an empty cell from a written zero: with 12 in stock, an empty cell keeps
                // 12 while "0" sets it to 0.
                const auto kept = [&](CsvProductField field, double fromRow, double stored) {
                    return filled(field) ? fromRow : (existing ? stored : 0.0);
                };
                // The stored value is passed through a test because `existing` is empty for a
                // repeat of a new article, and arguments are evaluated even when they go unused.
                row.costPriceHt = kept(CsvProductField::costPriceHt, row.costPriceHt, existing ? existing->costPriceHt : 0);
                row.stockReel = kept(CsvProductField::stockReel, row.stockReel, existing ? existing->stockReel : 0);
                row.minStockAlert = kept(CsvProductField::minStockAlert, row.minStockAlert, existing ? existing->minStockAlert : 0);
                row.priceWholesale = kept(CsvProductField::priceWholesale, row.priceWholesale, existing ? existing->priceWholesale : 0);
                row.packQty = kept(CsvProductField::packQty, row.packQty, existing ? existing->packQty : 0);
                row.packPriceTtc = kept(CsvProductField::packPriceTtc, row.packPriceTtc, existing ? existing->packPriceTtc : 0);
                if (!row.packBarcode && existing)
                    row.packBarcode = existing->packBarcode;
            } else {
                row.action = CsvDryRunAction::create;
                // Recorded on creation only: skipped rows would write nothing, so they must not
                // turn a later row into an update.
                if (!barcodeKey.isEmpty())
                    barcodesSeen.insert(barcodeKey);
                if (!refKey.isEmpty())
                    refsSeen.insert(refKey);
            }
        }
        switch (row.action) {
        case CsvDryRunAction::create:
            ++dryRun.createCount;
            break;
        case CsvDryRunAction::update:
            ++dryRun.updateCount;
            break;
        case CsvDryRunAction::skip:
            ++dryRun.skipCount;
            break;
        }
        dryRun.rows.append(std::move(row));
    }
    return dryRun;
}

// The byte order mark lets spreadsheets recognise UTF-8 and keep the accents. Semicolons separate
// the cells because the comma is the decimal sign, and prices carry two decimals, so none of them
// trips the two-readings check. The last row shows that a barcode may be left empty.
QString CsvProductDryRun::buildSampleCsvContent()
{
    const QString end = QStringLiteral("\r\n");
    return QString(QChar(0xFEFF))
        + QStringLiteral("ref;label;barcode;category;price_ttc;vat_rate;cost_price_ht;stock_reel;min_stock_alert;price_wholesale;"
                         "pack_barcode;pack_qty;pack_price_ttc")
        + end + QStringLiteral("ART-1001;Eau Minérale 1.5L;6111035000018;Boissons;6,00;20;3,50;48;12;5,00;6111035000063;6;32,00") + end
        + QStringLiteral("ART-1002;Café Grain Arabica 1Kg;6111245001234;Épicerie;165,00;20;110,00;15;5;145,00;;0;0") + end
        + QStringLiteral("ART-1003;Croissant Pur Beurre;;Boulangerie;7,50;10;3,20;30;10;6,50;;0;0") + end;
}
