/*
 * Holds the rules by which the shelf-label choices change and the values derived from them. The
 * edits keep related fields in step: a preset rewrites content flags and bar height together, a
 * paper choice resets the columns, and copies and zoom stop at their bounds. The readers turn the
 * same fields into the filtered list, the print options and the button and notice texts, and
 * change nothing.
 */
#include "views/management/barcode_label_state.h"

#include <algorithm>

namespace {

// Only the haystack is lowercased here, so the caller must pass a needle that is already in lower
// case.
bool contains(const QString& haystack, const QString& needle)
{
    return haystack.toLower().contains(needle);
}

} // namespace

bool& BarcodeLabelState::flag(Element element)
{
    switch (element) {
    case Element::shopName:
        return showShopName;
    case Element::productName:
        return showProductName;
    case Element::ref:
        return showRef;
    case Element::refPrefix:
        return showRefPrefix;
    case Element::barcode:
        return showBarcode;
    case Element::eanDigits:
        return showEanDigits;
    // Leaves the switch for the final return, so every path yields a reference to a real field.
    case Element::price:
        break;
    }
    return showPrice;
}

bool BarcodeLabelState::flag(Element element) const
{
    // The cast lets both overloads share one switch; the flag is only read through it and is
    // returned by value.
    return const_cast<BarcodeLabelState*>(this)->flag(element);
}

void BarcodeLabelState::toggle(Element element)
{
    bool& value = flag(element);
    value = !value;
    if (element != Element::refPrefix)
        activePreset = QStringLiteral("custom");
}

void BarcodeLabelState::applyPreset(const QString& id)
{
    activePreset = id;
    if (id == u"complet") {
        showShopName = showProductName = showRef = showRefPrefix = showBarcode = showEanDigits = showPrice = true;
        barHeightMode = QStringLiteral("Automatique");
    } else if (id == u"barcode_only") {
        // showRefPrefix is not set here or in price_barcode, so it keeps whatever value it had
        // before the preset.
        showShopName = showProductName = showRef = showPrice = false;
        showBarcode = showEanDigits = true;
        barHeightMode = QStringLiteral("Grand");
    } else if (id == u"ref_barcode") {
        showShopName = showProductName = showPrice = false;
        showRef = showRefPrefix = showBarcode = showEanDigits = true;
        barHeightMode = QStringLiteral("Moyen");
    } else if (id == u"price_barcode") {
        showShopName = showRef = false;
        showProductName = showBarcode = showEanDigits = showPrice = true;
        barHeightMode = QStringLiteral("Automatique");
    }
}

void BarcodeLabelState::chooseFormat(const LabelPaperFormat& format)
{
    selectedFormat = format;
    // columns is a field of its own, so a column choice made earlier is replaced by the new
    // format's default.
    columns = format.columns;
}

void BarcodeLabelState::decreaseCopies()
{
    if (canDecreaseCopies())
        --copies;
}

void BarcodeLabelState::increaseCopies()
{
    if (canIncreaseCopies())
        ++copies;
}

void BarcodeLabelState::zoomIn()
{
    // The clamp matters on the last step: from 1.0, five steps reach 1.75 and the sixth stops at
    // 1.8 instead of 1.9.
    if (canZoomIn())
        previewZoom = std::min(previewZoom + 0.15, 1.8);
}

void BarcodeLabelState::zoomOut()
{
    // From 1.0 the steps give 0.85, 0.70 and 0.55, and the fourth stops at 0.5 instead of 0.40.
    if (canZoomOut())
        previewZoom = std::max(previewZoom - 0.15, 0.5);
}

QString BarcodeLabelState::zoomText() const
{
    return QString::number(int(previewZoom * 100)) + QLatin1Char('%');
}

QList<Product> BarcodeLabelState::filteredProducts() const
{
    // A search made only of spaces counts as no search and gives the whole list.
    if (searchQuery.trimmed().isEmpty())
        return products;
    const QString needle = searchQuery.toLower().trimmed();
    QList<Product> out;
    for (const Product& p : products) {
        // The barcode is optional and is tested before it is read; one matching field is enough to
        // keep the product.
        if (contains(p.label, needle) || contains(p.ref, needle) || (p.barcode && contains(*p.barcode, needle))
            || p.effectiveBarcodeEan().contains(needle))
            out.append(p);
    }
    return out;
}

int BarcodeLabelState::shownProductIndex(const QList<Product>& filtered) const
{
    if (filtered.isEmpty())
        return -1;
    if (selectedProduct) {
        for (int i = 0; i < filtered.size(); ++i)
            if (filtered.at(i).id == selectedProduct->id)
                return i;
    }
    // The fallback does not touch selectedProduct, so entry 0 can be a different product from the
    // one still selected.
    return 0;
}

PrinterService::BarcodeLabelOptions BarcodeLabelState::printOptions() const
{
    PrinterService::BarcodeLabelOptions o;
    o.storeName = showShopName;
    o.productName = showProductName;
    o.reference = showRef;
    o.referencePrefix = showRefPrefix;
    o.barcode = showBarcode;
    o.barcodeDigits = showEanDigits;
    o.price = showPrice;
    return o;
}

PaperSizeWidth BarcodeLabelState::printWidth() const
{
    // Two widths cover all papers: 80 mm and wider print as mm80, anything narrower, such as 79,
    // as mm58.
    return selectedFormat.widthMm >= 80 ? PaperSizeWidth::mm80 : PaperSizeWidth::mm58;
}

QString BarcodeLabelState::printButtonText() const
{
    return QStringLiteral("IMPRIMER L'ÉTIQUETTE (%1)").arg(copies);
}

QString BarcodeLabelState::printedNotice() const
{
    return QString::number(copies) + QStringLiteral(" étiquette(s) [") + selectedFormat.shortLabel + QStringLiteral("] envoyée(s) à l'imprimante !");
}

namespace BarcodeLabelPresets {

const QList<Preset>& all()
{
    // Built once on the first call, so the returned reference stays valid. Each id must match a
    // string tested in applyPreset, or the chip would change no content.
    static const QList<Preset> presets = {
        {QString::fromUtf8("\U0001F3F7\uFE0F Rayon Standard"), QStringLiteral("complet")},
        {QString::fromUtf8("\U0001F4CA Code-barres Seul"), QStringLiteral("barcode_only")},
        {QString::fromUtf8("\U0001F4E6 Réf + Code-barres"), QStringLiteral("ref_barcode")},
        {QString::fromUtf8("\U0001F4B0 Prix & Code-barres"), QStringLiteral("price_barcode")},
    };
    return presets;
}

} // namespace BarcodeLabelPresets
