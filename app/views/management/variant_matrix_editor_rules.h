#pragma once

#include <optional>

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include "models/product.h"
#include "models/product_variant.h"

// One editable line of the variant editor: what the stored variant (or the generated
// combination) is, and the three texts the operator types.
struct VariantRowDraft {
    std::optional<qint64> id;
    QString sizeLabel;
    QString colorLabel;
    std::optional<QString> colorHex;
    QString sku;
    QString barcode;
    QString forcedPrice;
    QString stock;

    // "M / Noir", or whichever label is set.
    QString displayLabel() const;
};

// The rules of the size x colour editor that need no screen.
namespace VariantMatrixEditorRules {

struct PresetColour {
    QString label;
    QString hex;
};
QStringList presetSizes();
QList<PresetColour> presetColours();

// Trimmed, upper case, accents of French letters dropped, then only A-Z and 0-9 kept.
QString slugToken(const QString& text);
// The product's ref (else "PRD-" + id), then the size and colour tokens, joined by "-".
QString buildAutoSku(const Product& product, const QString& size, const QString& colour);
// A typed number (comma or point); `fallback` when it does not read.
double parseNum(const QString& text, double fallback = 0);
std::optional<QColor> parseHexColor(const std::optional<QString>& text);
std::optional<QString> hexForColor(const QString& label);
// Whole numbers without decimals, else two decimals without trailing zeros.
QString quantityText(double value);
// The sum of the rows' stock, negative ones counted as 0.
double totalStock(const QList<VariantRowDraft>& rows);

VariantRowDraft rowOf(const Product& product, const ProductVariant& variant);

struct Generated {
    QList<VariantRowDraft> added;
    bool nothingSelected = false;
};
// The missing combinations of the chosen sizes and colours (in preset order), after `rows`.
Generated generate(const Product& product, const QList<VariantRowDraft>& rows, const QStringList& sizes, const QStringList& colours,
                   const QString& defaultStock);
// The record each row is saved as.
ProductVariant variantOf(const Product& product, const VariantRowDraft& row);
// The first barcode given to two of `variants` (ignoring case), none when all differ. The
// batch write finds a new variant by its barcode: the second one would overwrite the first.
std::optional<QString> sharedBarcode(const QList<ProductVariant>& variants);

} // namespace VariantMatrixEditorRules
