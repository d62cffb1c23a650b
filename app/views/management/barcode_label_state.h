#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "core/hardware/paper_size_width.h"
#include "core/hardware/printer_service.h"
#include "models/product.h"
#include "views/management/label_paper_format.h"

// What the shelf-label screen has chosen: the product, the paper, the copies and the label's
// content and look. A value: the screen holds one and redraws from it after each change; the
// preview and the print read it. Nothing here touches the database or the printer.
struct BarcodeLabelState {
    QList<Product> products;
    bool isLoading = false;
    std::optional<Product> selectedProduct;
    QString searchQuery;
    int copies = 1;
    LabelPaperFormat selectedFormat = LabelPaper::defaultFormat();
    int columns = LabelPaper::defaultFormat().columns;
    QString currencySuffix;
    QString activePreset = QStringLiteral("complet");
    bool showShopName = true;
    bool showProductName = true;
    bool showRef = true;
    bool showRefPrefix = true;
    bool showBarcode = true;
    bool showEanDigits = true;
    bool showPrice = true;
    QString labelAlignment = QStringLiteral("center");
    QString priceStyle = QStringLiteral("badge");
    bool showBorder = false;
    QString barHeightMode = QStringLiteral("Automatique");
    double previewZoom = 1.0;
    bool isPrinting = false;

    static constexpr int maxCopies = 100;

    // The content flags one can flip; every one but the prefix leaves the preset ("custom").
    enum class Element { shopName, productName, ref, refPrefix, barcode, eanDigits, price };
    bool& flag(Element element);
    bool flag(Element element) const;
    void toggle(Element element);

    // Sets the preset's content; an unknown id changes only the active preset.
    void applyPreset(const QString& id);
    void chooseFormat(const LabelPaperFormat& format);

    bool canDecreaseCopies() const { return copies >= 2; }
    bool canIncreaseCopies() const { return copies < maxCopies; }
    void decreaseCopies();
    void increaseCopies();

    bool canZoomIn() const { return previewZoom < 1.8; }
    bool canZoomOut() const { return previewZoom > 0.5; }
    void zoomIn();
    void zoomOut();
    void resetZoom() { previewZoom = 1.0; }
    QString zoomText() const;

    // The products the search text matches, in list order.
    QList<Product> filteredProducts() const;
    // The entry the product selector shows: the selected product when it is listed (same id),
    // else the first listed one; -1 when the filtered list is empty.
    int shownProductIndex(const QList<Product>& filtered) const;

    // The receipt printer takes only the content and the width.
    PrinterService::BarcodeLabelOptions printOptions() const;
    PaperSizeWidth printWidth() const;
    QString printButtonText() const;
    QString printedNotice() const;
};

namespace BarcodeLabelPresets {

struct Preset {
    QString chipLabel;
    QString id;
};
// The four quick models in chip order.
const QList<Preset>& all();

} // namespace BarcodeLabelPresets
