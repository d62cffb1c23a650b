/*
 * Turns stored variants into editable rows, creates the missing size and colour combinations, and
 * turns rows back into records. rowOf and variantOf are the two ends of that trip: numbers travel
 * as text in between, so half-typed input can stay in a row and is interpreted only when it is
 * needed. The functions keep no state between calls and work only on their arguments. The preset
 * lists decide which labels generate accepts, in which order, and which colour code a label
 * receives.
 */
#include "views/management/variant_matrix_editor_rules.h"

#include <cmath>

#include <QRegularExpression>
#include <QSet>

#include "utils/ean_barcode_helper.h"
#include "utils/quantity_text.h"
#include "utils/rounding.h"

// With neither label set the result is empty.
QString VariantRowDraft::displayLabel() const
{
    const QString size = sizeLabel.trimmed();
    const QString colour = colorLabel.trimmed();
    if (!size.isEmpty() && !colour.isEmpty())
        return size + QStringLiteral(" / ") + colour;
    return size.isEmpty() ? colour : size;
}

namespace VariantMatrixEditorRules {

QStringList presetSizes()
{
    return {QStringLiteral("XS"), QStringLiteral("S"),  QStringLiteral("M"),  QStringLiteral("L"),  QStringLiteral("XL"),
            QStringLiteral("XXL"), QStringLiteral("36"), QStringLiteral("37"), QStringLiteral("38"), QStringLiteral("39"),
            QStringLiteral("40"), QStringLiteral("41"), QStringLiteral("42"), QStringLiteral("43"), QStringLiteral("44")};
}

QList<PresetColour> presetColours()
{
    return {{QStringLiteral("Noir"), QStringLiteral("#1E293B")},  {QStringLiteral("Blanc"), QStringLiteral("#F8FAFC")},
            {QStringLiteral("Bleu"), QStringLiteral("#2563EB")},  {QStringLiteral("Rouge"), QStringLiteral("#DC2626")},
            {QStringLiteral("Beige"), QStringLiteral("#D6C7B2")}, {QStringLiteral("Vert"), QStringLiteral("#15803D")},
            {QStringLiteral("Gris"), QStringLiteral("#64748B")}};
}

// "Été 42" becomes "ÉTÉ 42", then "ETE 42", then "ETE42". The accents must be replaced before the
// final removal, which would drop the accented letters altogether.
QString slugToken(const QString& text)
{
    static const QRegularExpression outside(QStringLiteral("[^A-Z0-9]+"));
    QString token = text.trimmed().toUpper();
    for (const QString& e : {QStringLiteral("É"), QStringLiteral("È"), QStringLiteral("Ê")})
        token.replace(e, QStringLiteral("E"));
    token.replace(QStringLiteral("À"), QStringLiteral("A"));
    token.replace(QStringLiteral("Ç"), QStringLiteral("C"));
    token.remove(outside);
    return token;
}

QString buildAutoSku(const Product& product, const QString& size, const QString& colour)
{
    // Ref "TS01" with "M" and "Noir" gives "TS01-M-NOIR"; without a ref, product 7 gives
    // "PRD-7-M-NOIR". An empty token is skipped, so no double dash appears when only a size or
    // only a colour is set.
    QStringList parts{product.ref.trimmed().isEmpty() ? QStringLiteral("PRD-") + QString::number(product.id) : product.ref.trimmed()};
    for (const QString& label : {size, colour}) {
        const QString token = slugToken(label);
        if (!token.isEmpty())
            parts.append(token);
    }
    return parts.join(QLatin1Char('-'));
}

double parseNum(const QString& text, double fallback)
{
    bool ok = false;
    const double value = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok && std::isfinite(value) ? value : fallback;
}

std::optional<QColor> parseHexColor(const std::optional<QString>& text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    QString digits = text->trimmed();
    const int hash = digits.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        digits.remove(hash, 1);
    bool ok = false;
    const uint rgb = digits.toUInt(&ok, 16);
    // Exactly six digits are required, so "#2563EB" reads and the short form "#FFF" does not. The
    // alpha bits added below make the value opaque.
    if (digits.size() != 6 || !ok)
        return std::nullopt;
    return QColor::fromRgb(0xFF000000u | rgb);
}

std::optional<QString> hexForColor(const QString& label)
{
    for (const PresetColour& c : presetColours())
        if (c.label.compare(label.trimmed(), Qt::CaseInsensitive) == 0)
            return c.hex;
    return std::nullopt;
}

QString quantityText(double value)
{
    return QuantityText::twoDecimals(value);
}

double totalStock(const QList<VariantRowDraft>& rows)
{
    double total = 0;
    // Stocks "5", "-2" and "1,5" add up to 6.5: the negative one counts as 0, just as variantOf
    // would save it.
    for (const VariantRowDraft& row : rows)
        total += std::max(0.0, parseNum(row.stock));
    return total;
}

VariantRowDraft rowOf(const Product& product, const ProductVariant& variant)
{
    VariantRowDraft row;
    row.id = variant.id;
    row.sizeLabel = variant.size_label;
    row.colorLabel = variant.color_label;
    row.colorHex = variant.color_hex;
    const QString sku = variant.sku.value_or(QString()).trimmed();
    // A variant stored without an SKU gets one here, and it is written to the record at the next
    // save.
    row.sku = sku.isEmpty() ? buildAutoSku(product, variant.size_label, variant.color_label) : sku;
    row.barcode = variant.barcode.value_or(QString());
    // An empty text stands for "no forced price", and variantOf reads it back that way.
    row.forcedPrice = variant.price_ttc_override ? Rounding::fixedText(*variant.price_ttc_override, 2) : QString();
    row.stock = quantityText(variant.stock_reel);
    return row;
}

Generated generate(const Product& product, const QList<VariantRowDraft>& rows, const QStringList& sizes, const QStringList& colours,
                   const QString& defaultStock)
{
    Generated result;
    if (sizes.isEmpty() && colours.isEmpty()) {
        result.nothingSelected = true;
        return result;
    }
    QStringList useSizes;
    // Walking the presets rather than the choice gives preset order: sizes chosen as L then S come
    // out as S, L.
    for (const QString& s : presetSizes())
        if (sizes.contains(s))
            useSizes.append(s);
    QStringList useColours;
    for (const PresetColour& c : presetColours())
        if (colours.contains(c.label))
            useColours.append(c.label);
    // An empty label stands in for the side with no choice, so the double loop still runs. Sizes S
    // and L without a colour give two rows, "S" and "L".
    if (useSizes.isEmpty())
        useSizes.append(QString());
    if (useColours.isEmpty())
        useColours.append(QString());
    // Case and outer spaces are ignored: a row "xl" / "noir" already covers XL with Noir, so
    // choosing XL with Noir and Bleu adds only XL / Bleu.
    auto keyOf = [](const QString& size, const QString& colour) {
        return size.trimmed().toLower() + QStringLiteral("||") + colour.trimmed().toLower();
    };
    QSet<QString> existing;
    for (const VariantRowDraft& row : rows)
        existing.insert(keyOf(row.sizeLabel, row.colorLabel));
    // A negative or unreadable default stock becomes 0 for every new row.
    const QString stock = quantityText(std::max(0.0, parseNum(defaultStock)));
    for (const QString& size : useSizes)
        for (const QString& colour : useColours) {
            if (existing.contains(keyOf(size, colour)))
                continue;
            existing.insert(keyOf(size, colour));
            VariantRowDraft row;
            row.sizeLabel = size;
            row.colorLabel = colour;
            row.colorHex = hexForColor(colour);
            row.sku = buildAutoSku(product, size, colour);
            row.stock = stock;
            result.added.append(row);
        }
    return result;
}

ProductVariant variantOf(const Product& product, const VariantRowDraft& row)
{
    ProductVariant v;
    v.id = row.id;
    v.parent_product_id = product.id;
    v.sku = row.sku;
    // A blank barcode leaves the field unset instead of storing an empty string.
    const QString barcode = row.barcode.trimmed();
    if (!barcode.isEmpty())
        v.barcode = EanBarcodeHelper::decodeAzertyBarcode(barcode);
    v.size_label = row.sizeLabel;
    v.color_label = row.colorLabel;
    v.color_hex = row.colorHex;
    const QString price = row.forcedPrice.trimmed();
    if (!price.isEmpty()) {
        bool ok = false;
        const double value = QString(price).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        // "12,50" is saved as 12.5. Text that does not read as a finite number leaves the override
        // unset, the same as an empty price.
        if (ok && std::isfinite(value))
            v.price_ttc_override = value;
    }
    v.stock_reel = std::max(0.0, parseNum(row.stock));
    v.min_stock_alert = 0;
    v.is_active = true;
    return v;
}

std::optional<QString> sharedBarcode(const QList<ProductVariant>& variants)
{
    QSet<QString> seen;
    for (const ProductVariant& v : variants) {
        const QString code = v.barcode.value_or(QString()).trimmed();
        // Variants without a barcode are skipped, otherwise two of them would count as sharing
        // one.
        if (code.isEmpty())
            continue;
        if (seen.contains(code.toLower()))
            return code;
        seen.insert(code.toLower());
    }
    return std::nullopt;
}

} // namespace VariantMatrixEditorRules
