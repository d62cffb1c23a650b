/*
 * Converts between a stored article and the texts of its edit form, and detects a row that changed
 * in the meantime. draftOf turns the article into form texts; buildEdited turns the edited texts
 * back into a record and calls draftOf again to see which prices were left alone. Two copies of
 * the article take part in a save: the one received when the form opened and the one stored now.
 * The functions keep no state, so the caller supplies both copies and the same two tax settings
 * each time.
 */
#include "views/management/product_edit_rules.h"

#include <cmath>

#include "utils/rounding.h"

namespace ProductEditRules {

namespace {

// A missing value becomes an empty text, which matches no spelling in the tables below and so ends
// as no code.
QString lowered(const std::optional<QString>& stored)
{
    return stored.value_or(QString()).trimmed().toLower();
}

// Returns the code of the first row holding an exact match. The value arrives trimmed and in lower
// case, so a spelling added to a table must be in lower case or it can never match.
std::optional<QString> codeFor(const QString& value, std::initializer_list<std::pair<const char*, std::initializer_list<const char*>>> table)
{
    for (const auto& [code, spellings] : table)
        for (const char* spelling : spellings)
            if (value == QString::fromUtf8(spelling))
                return QString::fromLatin1(code);
    return std::nullopt;
}

double rounded(double value, int decimals)
{
    return Rounding::roundTo(value, decimals);
}

} // namespace

std::optional<QString> normalizeStationCode(const std::optional<QString>& stored)
{
    // " Chaud " is lowered to "chaud" and gives hotKitchen. The codes themselves are listed in
    // lower case too, so a stored "hotKitchen" reads back as itself.
    return codeFor(lowered(stored), {{"bar", {"bar", "boissons", "drinks"}},
                                     {"hotKitchen", {"hot", "hotkitchen", "hot_kitchen", "chaud", "cuisine", "kitchen"}},
                                     {"grill", {"grill", "rotisserie"}},
                                     {"pizza", {"pizza", "four"}},
                                     {"coldKitchen", {"cold", "coldkitchen", "cold_kitchen", "froid", "garde-manger"}},
                                     {"dessert", {"dessert", "desserts", "patisserie", "pastry"}},
                                     {"none", {"none", "aucune"}}});
}

std::optional<QString> normalizeCourseCode(const std::optional<QString>& stored)
{
    return codeFor(lowered(stored), {{"drinks", {"drinks", "boissons"}},
                                     {"starter", {"starter", "entree"}},
                                     {"main", {"main", "plat"}},
                                     {"side", {"side", "accompagnement"}},
                                     {"dessert", {"dessert"}}});
}

QString quantityText(double value)
{
    // 4.9999999 is within the tolerance of 5 and gives "5", while 2.5 gives "2.50". The cast to an
    // integer keeps a large quantity out of exponent notation, which QString::number would use for
    // a double of 1000000.
    const double whole = std::round(value);
    if (std::abs(value - whole) < 0.000001)
        return QString::number(qint64(whole));
    return Rounding::fixedText(value, 2);
}

double shownSalePrice(const Product& product, bool vatDisabled, bool pricesIncludeTax)
{
    // With VAT off there is a single price to show, and it is read from the price with tax.
    if (vatDisabled || pricesIncludeTax)
        return product.priceTtc;
    if (product.priceHt > 0)
        return product.priceHt;
    // A price of 12 with tax at a rate of 20 gives 12 / 1.2 = 10. The result is not rounded here;
    // draftOf rounds it when it makes the text.
    return product.priceTtc / (1 + product.vatRate / 100);
}

bool advancedStartsOpen(const Product& product)
{
    // Zero counts as not set for the four numbers, and a missing pack barcode counts the same as
    // an empty one.
    const bool retail = product.minStockAlert > 0 || product.priceWholesale > 0 || product.packQty > 0 || product.packPriceTtc > 0
        || !product.packBarcode.value_or(QString()).isEmpty();
    return retail || product.is86;
}

ProductFormRules::CategoryPathItem ownPath(const Product& product)
{
    // Trimmed before the test, so a category made of spaces also falls back to the default name.
    const QString category = product.category.trimmed();
    return ProductFormRules::pathOf(category.isEmpty() ? QStringLiteral("Général") : category, product.subcategory.value_or(QString()),
                                    product.subsubcategory.value_or(QString()));
}

// These texts are also the baseline that buildEdited compares with. A change to the formatting
// here must therefore hold for both uses, or an untouched field would look edited.
ProductFormRules::ProductDraft draftOf(const Product& product, bool vatDisabled, bool pricesIncludeTax)
{
    ProductFormRules::ProductDraft d;
    d.name = product.label;
    d.reference = product.ref;
    d.barcode = product.barcode.value_or(QString());
    d.salePrice = Rounding::fixedText(shownSalePrice(product, vatDisabled, pricesIncludeTax), 2);
    d.costPrice = Rounding::fixedText(product.costPriceHt, 2);
    d.initialStock.clear();
    d.minStockAlert = quantityText(product.minStockAlert);
    d.wholesalePrice = Rounding::fixedText(product.priceWholesale, 2);
    d.packBarcode = product.packBarcode.value_or(QString());
    d.packQty = quantityText(product.packQty);
    d.packPrice = Rounding::fixedText(product.packPriceTtc, 2);
    d.category = product.category;
    d.subcategory = product.subcategory.value_or(QString());
    d.subsubcategory = product.subsubcategory.value_or(QString());
    d.vatRate = product.vatRate;
    // The article stores a number and the draft a flag: 1 is the sole value read as a service.
    d.isService = product.isService == 1;
    d.trackImei = product.trackImei;
    d.trackLots = product.trackLots;
    d.hasVariants = product.hasVariants;
    d.kitchenStation = normalizeStationCode(product.kitchenStation);
    d.defaultCourse = normalizeCourseCode(product.defaultCourse);
    d.imagePath = product.imagePath;
    d.warehouseId = product.warehouseId;
    d.supplierId = product.supplierId;
    d.supplierName = product.supplierName;
    return d;
}

// Works in two passes: it first computes the prices from the texts, then puts the received values
// back where the text did not change. The second pass must stay last, since the first overwrites
// both sale prices.
Product buildEdited(const ProductFormRules::ProductDraft& draft, const Product& received, const Product& stored, bool is86,
                    bool vatDisabled, bool pricesIncludeTax)
{
    Product p = ProductFormRules::buildProduct(draft, vatDisabled, pricesIncludeTax);
    p.id = received.id;
    // Taken from the current row, not the received one, because sales may have moved the stock
    // while the form was open.
    p.stockReel = stored.stockReel;
    p.colorHex = stored.colorHex;
    p.is86 = is86;
    p.costPriceHt = ProductFormRules::parseNumber(draft.costPrice).value_or(received.costPriceHt);

    // A text that does not read as a number falls back to the price the form showed, in the same
    // tax mode, so the branches below can treat both alike.
    const double entered =
        ProductFormRules::parseNumber(draft.salePrice).value_or(shownSalePrice(received, vatDisabled, pricesIncludeTax));
    const double rate = vatDisabled ? 0 : draft.vatRate;
    if (vatDisabled) {
        // Without VAT both prices come from the same entry and differ only in precision: 3.456 is
        // kept as 3.456 before tax and 3.46 with tax.
        p.priceHt = rounded(entered, 4);
        p.priceTtc = rounded(entered, 2);
    } else if (pricesIncludeTax) {
        p.priceTtc = rounded(entered, 2);
        // The price with tax is rounded first and the other derived from it: 10.00 at a rate of
        // 5.5 gives 10 / 1.055 = 9.4787. A rate of practically zero skips the division.
        p.priceHt = rate > 0.0001 ? rounded(p.priceTtc / (1 + rate / 100), 4) : rounded(p.priceTtc, 4);
    } else {
        p.priceHt = rounded(entered, 4);
        // Here the price before tax leads: 8.33 at a rate of 20 gives 9.996, stored as 10.00.
        p.priceTtc = rounded(p.priceHt * (1 + rate / 100), 2);
    }
    p.vatRate = rate;

    // A price shown with two decimals and left as it was keeps its stored value: saving an
    // untouched form must not move a price stored more finely (8.325 HT, a cost of 3.456).
    const ProductFormRules::ProductDraft opening = draftOf(received, vatDisabled, pricesIncludeTax);
    // The rate must be unchanged as well. With a new rate the same text means a different pair of
    // prices, so the computed ones stand. The texts are compared, not the numbers: "8.330" typed
    // over "8.33" counts as an edit.
    if (draft.salePrice == opening.salePrice && std::abs(rate - received.vatRate) < 0.0001) {
        p.priceHt = received.priceHt;
        p.priceTtc = received.priceTtc;
    }
    if (draft.costPrice == opening.costPrice)
        p.costPriceHt = received.costPriceHt;
    if (draft.wholesalePrice == opening.wholesalePrice)
        p.priceWholesale = received.priceWholesale;
    if (draft.packPrice == opening.packPrice)
        p.packPriceTtc = received.packPriceTtc;
    return p;
}

bool changedElsewhere(const Product& received, const Product& stored)
{
    // The copy takes over the current stock before the comparison, so a sale made meanwhile does
    // not block the save. A difference in another field of the two maps does count.
    Product before = received;
    before.stockReel = stored.stockReel;
    return before.toMap() != stored.toMap();
}

QString deletedElsewhereMessage()
{
    return QStringLiteral("Cet article a été supprimé depuis l'ouverture du formulaire (autre poste ou autre écran). Rien n'a été enregistré : "
                          "fermez le formulaire.");
}

QString changedElsewhereMessage()
{
    return QStringLiteral("Cet article a été modifié sur un autre poste depuis l'ouverture du formulaire. Rien n'a été enregistré : "
                          "fermez puis rouvrez l'article pour reprendre ses valeurs actuelles.");
}

QString saveErrorMessage(const QString& error)
{
    return QStringLiteral("Erreur lors de l'enregistrement : ") + error;
}

QString deleteErrorMessage(const QString& error)
{
    return QStringLiteral("Erreur lors de la suppression : ") + error;
}

QString deletedMessage(const Product& received)
{
    return QStringLiteral("Article \"") + received.label + QStringLiteral("\" supprimé du catalogue local");
}

// The name is trimmed so that stray spaces from the input do not end up inside the quotes.
QString soldOutAuditDetails(const QString& name, bool soldOut)
{
    return QStringLiteral("Article \"") + name.trimmed()
        + (soldOut ? QStringLiteral("\" marqué en rupture temporaire (86)") : QStringLiteral("\" remis en disponibilité (fin rupture 86)"));
}

} // namespace ProductEditRules
