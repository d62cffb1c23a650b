/*
 * Computes what the product forms show and save, from typed text and settings to a finished
 * Product. Typed numbers pass through parseNumber or readNumber, prices through pricesFrom, and
 * buildProduct joins these results into the article. Category paths are compared by their
 * lower-case key, and VAT rates within a small tolerance, so building a list and finding the
 * current entry in it follow the same rule. The functions keep no state between calls.
 */
#include "views/management/product_form_rules.h"

#include <algorithm>
#include <cmath>

#include <QHash>
#include <QSet>

#include "config/app_theme.h"
#include "utils/ean_barcode_helper.h"
#include "utils/rounding.h"

namespace ProductFormRules {

namespace {

const QString kGeneral = QStringLiteral("Général");

std::optional<QString> nonBlank(const std::optional<QString>& text)
{
    // Absent, empty and whitespace-only text all become none, so callers have one case to test;
    // other text comes back trimmed.
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text->trimmed();
}

std::optional<QString> nonBlank(const QString& text)
{
    return nonBlank(std::optional<QString>(text));
}

bool sameRate(double a, double b)
{
    // Rates are doubles, so an exact comparison could miss equal ones: 20.0004 counts as 20, 20.01
    // does not.
    return std::abs(a - b) < 0.001;
}

double clamped(double value, double high)
{
    return std::clamp(value, 0.0, high);
}

std::optional<QString> decodedCode(const QString& text)
{
    const QString trimmed = text.trimmed();
    // A blank field gives no barcode at all rather than an empty one.
    if (trimmed.isEmpty())
        return std::nullopt;
    return EanBarcodeHelper::decodeAzertyBarcode(trimmed);
}

} // namespace

QString CategoryPathItem::key() const
{
    // Both separators are written even when parts are missing, so "A||B||" and "A||||B" remain
    // different keys. A top category alone gives "A||||".
    return category.trimmed() + QStringLiteral("||") + subcategory.value_or(QString()).trimmed() + QStringLiteral("||")
        + subsubcategory.value_or(QString()).trimmed();
}

int CategoryPathItem::level() const
{
    // A third-level name without a second-level one still counts as a top category.
    if (!nonBlank(subcategory))
        return 0;
    return nonBlank(subsubcategory) ? 2 : 1;
}

QString CategoryPathItem::displayLabel() const
{
    const QString top = category.trimmed();
    // Levels 1 and 2 are returned only when the matching parts hold text, which is what makes
    // dereferencing the optionals valid here.
    switch (level()) {
    case 0:
        return top;
    case 1:
        return QStringLiteral("   ↳ ") + top + QStringLiteral("  ›  ") + subcategory->trimmed();
    default:
        return QStringLiteral("      ↳ ") + top + QStringLiteral("  ›  ") + subcategory->trimmed() + QStringLiteral("  ›  ")
            + subsubcategory->trimmed();
    }
}

CategoryPathItem generalPath()
{
    return CategoryPathItem{kGeneral, std::nullopt, std::nullopt};
}

CategoryPathItem pathOf(const QString& category, const QString& subcategory, const QString& subsubcategory)
{
    const std::optional<QString> sub = nonBlank(subcategory);
    // A third part is dropped when the second is blank, so the path has no gap in the middle.
    return CategoryPathItem{category.trimmed(), sub, sub ? nonBlank(subsubcategory) : std::nullopt};
}

QList<CategoryPathItem> buildCategoryPaths(const QList<PosCategory>& categories, const QList<Product>& products,
                                           const QList<CategoryPathItem>& leading)
{
    QList<CategoryPathItem> paths;
    QSet<QString> seen;
    // Every path enters the list through this step, which applies the exclusions and the duplicate
    // test. "Tous" is refused as a top name only; a subcategory may carry it.
    const auto add = [&](const QString& top, const std::optional<QString>& sub, const std::optional<QString>& subsub) {
        const QString name = top.trimmed();
        if (name.isEmpty() || name.toLower() == QLatin1String("tous"))
            return;
        const CategoryPathItem item{name, nonBlank(sub), nonBlank(subsub)};
        if (seen.contains(item.lowerKey()))
            return;
        seen.insert(item.lowerKey());
        paths << item;
    };
    // Leading paths go in first so that their spelling wins over the same path met later in the
    // tree or on a product.
    for (const CategoryPathItem& item : leading)
        add(item.category, item.subcategory, item.subsubcategory);
    add(kGeneral, std::nullopt, std::nullopt);

    // Groups children by parent id in list order, so the tree below needs no repeated search. The
    // pointers refer to elements of `categories`, which stays unchanged during the call.
    QHash<qint64, QList<const PosCategory*>> children;
    for (const PosCategory& c : categories)
        if (c.parent_id && *c.parent_id != 0)
            children[*c.parent_id] << &c;
    for (const PosCategory& root : categories) {
        // A missing parent id and 0 both mark a top category, matching the test that filled
        // `children`.
        if (root.parent_id && *root.parent_id != 0)
            continue;
        const QString top = root.name.trimmed();
        add(top, std::nullopt, std::nullopt);
        for (const PosCategory* child : children.value(root.id)) {
            add(top, child->name, std::nullopt);
            for (const PosCategory* grandchild : children.value(child->id))
                add(top, child->name, grandchild->name);
        }
    }

    // Adds places that products use but the tree lacks. Each parent is offered before its deeper
    // path, so a product in A / B / C can add up to three entries, after those of the tree.
    for (const Product& p : products) {
        const QString top = p.category.trimmed();
        if (top.isEmpty())
            continue;
        add(top, std::nullopt, std::nullopt);
        const std::optional<QString> sub = nonBlank(p.subcategory);
        if (!sub)
            continue;
        add(top, sub, std::nullopt);
        if (const std::optional<QString> subsub = nonBlank(p.subsubcategory))
            add(top, sub, subsub);
    }
    return paths;
}

int selectedPathIndex(const QList<CategoryPathItem>& paths, const CategoryPathItem& current)
{
    const QString wanted = current.lowerKey();
    for (int i = 0; i < paths.size(); ++i)
        if (paths.at(i).lowerKey() == wanted)
            return i;
    return 0;
}

std::optional<double> parseNumber(const QString& text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double readNumber(const QString& text)
{
    return parseNumber(text).value_or(0.0);
}

Prices pricesFrom(double entered, double rate, bool vatDisabled, bool pricesIncludeTax)
{
    if (vatDisabled)
        return Prices{entered, entered, 0};
    // At a rate of 20, an entered 120 is 120 with tax and 100 without; when prices are entered
    // without tax, an entered 100 gives 120 with tax.
    if (pricesIncludeTax)
        return Prices{entered, entered / (1 + rate / 100), rate};
    return Prices{entered * (1 + rate / 100), entered, rate};
}

double grossMargin(double priceHt, double cost)
{
    return priceHt - cost;
}

double markupPercent(double priceHt, double cost)
{
    // The base is the cost, not the price: 100 without tax on a cost of 80 gives 25, not 20. The
    // test on the cost also avoids dividing by zero.
    return cost > 0 ? (priceHt - cost) / cost * 100 : 0.0;
}

QString percentText(double value)
{
    return Rounding::fixedText(value, 1) + QStringLiteral(" %");
}

QString formatRate(double rate)
{
    // The tolerance lets a rate stored as 19.9996 print as "20".
    if (std::abs(rate - std::round(rate)) < 0.001)
        return QString::number(qint64(std::round(rate)));
    return Rounding::fixedText(rate, 1);
}

QList<VatChoice> vatChoices(double defaultRate, double currentRate, bool offerCurrent)
{
    QList<double> rates = {0, 10, 20, 7, 14};
    // The default and current rates are appended even when already listed; the duplicate test
    // below drops the repeats and keeps the first position.
    if (!sameRate(defaultRate, 5.5))
        rates << defaultRate;
    if (offerCurrent || !sameRate(currentRate, 5.5))
        rates << currentRate;
    QList<VatChoice> choices;
    for (double rate : rates) {
        if (rate < 0)
            continue;
        if (std::any_of(choices.cbegin(), choices.cend(), [rate](const VatChoice& c) { return sameRate(c.rate, rate); }))
            continue;
        QString label;
        // The fixed labels are tested before the default one, so a default of 20 keeps "Taux
        // Normal". With a default of 20 and a current rate of 8.5, the list ends with "8.5% (Taux
        // transitoire)".
        if (sameRate(rate, 0))
            label = QStringLiteral("0% (Exonéré)");
        else if (sameRate(rate, 10))
            label = QStringLiteral("10% (Restauration / Réduit)");
        else if (sameRate(rate, 20))
            label = QStringLiteral("20% (Taux Normal)");
        else if (sameRate(rate, 7))
            label = QStringLiteral("7% (Ancien taux)");
        else if (sameRate(rate, 14))
            label = QStringLiteral("14% (Ancien taux)");
        else if (sameRate(rate, defaultRate))
            label = formatRate(rate) + QStringLiteral("% (Par défaut)");
        else
            label = formatRate(rate) + QStringLiteral("% (Taux transitoire)");
        choices << VatChoice{rate, label};
    }
    return choices;
}

int vatChoiceIndex(const QList<VatChoice>& choices, double rate)
{
    for (int i = 0; i < choices.size(); ++i)
        if (sameRate(choices.at(i).rate, rate))
            return i;
    // No match falls back to the first entry, which is the 0% one in a list from vatChoices.
    return 0;
}

QString stepQuantity(const QString& text, double step, double lowest)
{
    // The floor applies after the step: "0.5" with a step of -1 and a floor of 0 gives 0. "2,5"
    // with a step of 1 gives 3.5.
    const double next = std::max(lowest, readNumber(text) + step);
    if (std::abs(next - std::round(next)) < 0.000001)
        return QString::number(qint64(std::round(next)));
    QString written = Rounding::fixedText(next, 2);
    // Two decimals are always written, so "3.50" becomes "3.5". The point stops the loop before it
    // can eat the zeros of a whole part: 10.001 goes from "10.00" to "10." and then "10".
    while (written.endsWith(QLatin1Char('0')))
        written.chop(1);
    if (written.endsWith(QLatin1Char('.')))
        written.chop(1);
    return written;
}

bool startsWithoutStock(PosOperatingMode mode)
{
    return mode == PosOperatingMode::restaurant || mode == PosOperatingMode::fastFood;
}

qint64 defaultWarehouseId(const QList<DolibarrWarehouse>& warehouses, qint64 effectiveId)
{
    for (const DolibarrWarehouse& w : warehouses)
        if (w.id == effectiveId)
            return effectiveId;
    // Reached when the effective warehouse is not in the list; an empty list falls through to the
    // id itself, or to 1.
    if (!warehouses.isEmpty())
        return warehouses.first().id;
    return effectiveId > 0 ? effectiveId : 1;
}

QString warehouseLabel(const DolibarrWarehouse& warehouse)
{
    return QStringLiteral("#%1 ").arg(warehouse.id) + warehouse.displayName();
}

std::optional<QString> packUnitPriceText(const QString& packQty, const QString& packPrice, const QString& currencySymbol)
{
    const double qty = readNumber(packQty);
    const double price = readNumber(packPrice);
    // Blank or unreadable fields read as 0 and end here too, so the division below has a quantity
    // above 1.
    if (qty <= 1 || price <= 0)
        return std::nullopt;
    return QStringLiteral("Prix unitaire en pack : ") + AppTheme::formatCurrency(price / qty, currencySymbol)
        + QStringLiteral(" / unité");
}

std::optional<QString> validationMessage(const ProductDraft& draft)
{
    if (draft.name.trimmed().isEmpty())
        return QStringLiteral("Le libellé de l'article est obligatoire");
    if (draft.reference.trimmed().isEmpty())
        return QStringLiteral("La référence article est obligatoire");
    // Only name, reference and sale price can block a save. The other numbers are not checked
    // here; buildProduct reads them as 0 when they are unreadable.
    const std::optional<double> price = parseNumber(draft.salePrice);
    if (!price || *price <= 0)
        return QStringLiteral("Veuillez saisir un prix de vente valide");
    return std::nullopt;
}

Product buildProduct(const ProductDraft& draft, bool vatDisabled, bool pricesIncludeTax)
{
    // Does not validate: an unreadable sale price would become 0, so validationMessage should have
    // accepted the draft first. With VAT off the draft's rate is ignored, both prices equal the
    // entered one and the stored rate is 0.
    const Prices prices = pricesFrom(readNumber(draft.salePrice), vatDisabled ? 0 : draft.vatRate, vatDisabled, pricesIncludeTax);
    Product p;
    p.id = 0;
    p.ref = draft.reference.trimmed();
    p.label = draft.name.trimmed();
    p.barcode = decodedCode(draft.barcode);
    p.priceTtc = prices.ttc;
    p.priceHt = prices.ht;
    p.vatRate = prices.rate;
    p.costPriceHt = readNumber(draft.costPrice);
    // A service carries no stock, so whatever the hidden or visible field still holds is ignored,
    // here and for the alert below.
    p.stockReel = draft.isService ? 0 : readNumber(draft.initialStock);
    p.isService = draft.isService ? 1 : 0;
    const QString category = draft.category.trimmed();
    // A blank category is filed under the same general name that heads the category list, so the
    // article matches an existing path.
    p.category = category.isEmpty() ? kGeneral : category;
    p.subcategory = nonBlank(draft.subcategory);
    p.subsubcategory = nonBlank(draft.subsubcategory);
    // From here optional fields are copied as they are; a missing warehouse stays missing, since
    // defaultWarehouseId is not applied here.
    p.imagePath = draft.imagePath;
    p.supplierId = draft.supplierId;
    p.supplierName = draft.supplierName;
    p.warehouseId = draft.warehouseId;
    p.kitchenStation = draft.kitchenStation;
    p.defaultCourse = draft.defaultCourse;
    p.is86 = false;
    // Bounds typed values on both sides: -5 becomes 0 and 2000000 becomes 999999.
    p.minStockAlert = draft.isService ? 0 : clamped(readNumber(draft.minStockAlert), 999999);
    p.priceWholesale = clamped(readNumber(draft.wholesalePrice), 9999999);
    p.packBarcode = decodedCode(draft.packBarcode);
    p.packQty = clamped(readNumber(draft.packQty), 999999);
    p.packPriceTtc = clamped(readNumber(draft.packPrice), 9999999);
    p.trackImei = draft.trackImei;
    p.trackLots = draft.trackLots;
    p.hasVariants = draft.hasVariants;
    return p;
}

QString createdMessage(const QString& name)
{
    return QStringLiteral("Article \"") + name.trimmed() + QStringLiteral("\" ajouté avec succès au catalogue local !");
}

QString createErrorMessage(const QString& error)
{
    return QStringLiteral("Erreur lors de la création de l'article : ") + error;
}

} // namespace ProductFormRules
