/*
 * Converts an article between its map form and the struct, and answers questions derived from its
 * fields. Reading accepts several key names for some figures and fills gaps with defaults, while
 * writing uses one name per column. The derived answers (handset or not, pack price, label
 * barcode) are worked out from the current fields at each call, so they follow later changes to
 * those fields.
 */
#include "product.h"

#include "models/record_reading.h"
#include "utils/checked_number.h"
#include "utils/ean_barcode_helper.h"

using namespace RecordReading;

namespace {

std::optional<QString> readBarcode(const QVariant& value)
{
    const std::optional<QString> t = trimmedText(value);
    // The word "null" in any letter case counts as no barcode, so that it is not taken for a code.
    if (!t || t->compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return t;
}

// The first key holding a number wins; failing that, the text of the first present key.
double realFromKeys(const QVariantMap& map, std::initializer_list<const char*> keys, double fallback)
{
    // A number under a later key beats text under an earlier one: price_ht as the text "10" with
    // price as the number 12 gives 12.
    for (const char* key : keys) {
        const QVariant v = map.value(QLatin1String(key));
        if (isNumber(v))
            return v.toDouble();
    }
    const QVariant first = firstPresent(map, keys);
    return lenientReal(first).value_or(fallback);
}

// Accepts a number equal to 1 or exactly the text "1"; " 1" as text does not match.
bool isOne(const QVariant& v)
{
    if (isNumber(v))
        return v.toDouble() == 1.0;
    return v.typeId() == QMetaType::QString && v.toString() == QLatin1String("1");
}

// The search is case-sensitive, so callers must fold the text to the case in which they write the
// words. The words go through fromUtf8 because some carry accents.
bool containsAny(const QString& text, std::initializer_list<const char*> words)
{
    for (const char* word : words)
        if (text.contains(QString::fromUtf8(word)))
            return true;
    return false;
}

} // namespace

Product Product::fromMap(const QVariantMap& map)
{
    Product p;
    p.id = lenientInteger(map.value("id")).value_or(0);
    p.ref = textForm(map.value("ref"));
    p.label = textForm(map.value("label"));
    p.barcode = readBarcode(map.value("barcode"));
    p.priceTtc = lenientReal(map.value("price_ttc")).value_or(0);
    p.priceHt = realFromKeys(map, {"price_ht", "price"}, 0);
    // An article without a readable rate gets 20 here, whereas a default-constructed Product has
    // 0.
    p.vatRate = realFromKeys(map, {"vat_rate", "tva_tx"}, 20);
    p.costPriceHt = realFromKeys(map, {"cost_price_ht", "cost_price", "pmp"}, 0);
    p.stockReel = lenientReal(map.value("stock_reel")).value_or(0);
    const QVariant service = map.value("is_service");
    // A numeric is_service decides alone. Without one, the article is a service when
    // fk_product_type or type is 1.
    if (isNumber(service)) {
        const std::optional<qint64> flag = CheckedNumber::truncatedInteger(service);
        // A number that cannot be truncated to an integer stops the reading with
        // RecordFormatError.
        if (!flag)
            throw RecordFormatError(QStringLiteral("Valeur hors limites pour « is_service »"));
        p.isService = *flag;
    }
    else
        p.isService = (isOne(map.value("fk_product_type")) || isOne(map.value("type"))) ? 1 : 0;
    // The default replaces an absent category; a value that is present is kept in its text form.
    p.category = isAbsent(map.value("category")) ? QStringLiteral("Général") : textForm(map.value("category"));
    p.subcategory = optionalText(map.value("subcategory"));
    p.subsubcategory = optionalText(map.value("subsubcategory"));
    p.colorHex = optionalText(map.value("color_hex"));
    // Placeholder and blank paths are dropped on reading, so toMap writes null for them
    // afterwards.
    p.imagePath = resolveImagePath(optionalText(map.value("image_path")));
    p.supplierId = lenientInteger(map.value("supplier_id"));
    p.supplierName = optionalText(map.value("supplier_name"));
    p.warehouseId = lenientInteger(map.value("warehouse_id"));
    p.kitchenStation = optionalText(map.value("kitchen_station"));
    p.defaultCourse = optionalText(map.value("default_course"));
    p.is86 = exactFlag(map.value("is_86"));
    p.minStockAlert = lenientReal(map.value("min_stock_alert")).value_or(0);
    p.priceWholesale = lenientReal(map.value("price_wholesale")).value_or(0);
    p.packBarcode = readBarcode(map.value("pack_barcode"));
    p.packQty = lenientReal(map.value("pack_qty")).value_or(0);
    p.packPriceTtc = lenientReal(map.value("pack_price_ttc")).value_or(0);
    p.trackImei = exactFlag(map.value("track_imei"));
    p.trackLots = exactFlag(map.value("track_lots"));
    p.hasVariants = exactFlag(map.value("has_variants"));
    return p;
}

QVariantMap Product::toMap() const
{
    // Flags go out as the integers 1 and 0, and optional fields through orNull, so the map has the
    // same keys whatever the article holds.
    return {
        {"id", id},
        {"ref", ref},
        {"label", label},
        {"barcode", orNull(barcode)},
        {"price_ttc", priceTtc},
        {"price_ht", priceHt},
        {"vat_rate", vatRate},
        {"cost_price_ht", costPriceHt},
        {"stock_reel", stockReel},
        {"is_service", isService},
        {"category", category},
        {"subcategory", orNull(subcategory)},
        {"subsubcategory", orNull(subsubcategory)},
        {"color_hex", orNull(colorHex)},
        {"image_path", orNull(imagePath)},
        {"supplier_id", orNull(supplierId)},
        {"supplier_name", orNull(supplierName)},
        {"warehouse_id", orNull(warehouseId)},
        {"kitchen_station", orNull(kitchenStation)},
        {"default_course", orNull(defaultCourse)},
        {"is_86", is86 ? 1 : 0},
        {"min_stock_alert", minStockAlert},
        {"price_wholesale", priceWholesale},
        {"pack_barcode", orNull(packBarcode)},
        {"pack_qty", packQty},
        {"pack_price_ttc", packPriceTtc},
        {"track_imei", trackImei ? 1 : 0},
        {"track_lots", trackLots ? 1 : 0},
        {"has_variants", hasVariants ? 1 : 0},
    };
}

std::optional<QString> Product::resolveImagePath(const std::optional<QString>& path)
{
    if (!path)
        return std::nullopt;
    const QString t = path->trimmed();
    // The prefix is compared after trimming and with its case. Resolving a path that was already
    // resolved gives the same path again, so effectiveImagePath may repeat the work.
    if (t.isEmpty() || t.startsWith(QLatin1String("assets/images/products/")))
        return std::nullopt;
    return t;
}

bool Product::isPhone() const
{
    // The IMEI flag settles the matter before any word is looked at, even for a label that
    // contains an accessory word.
    if (trackImei)
        return true;
    const QString cat = category.trimmed().toLower();
    const QString search = cat + u' ' + subcategory.value_or(QString()).trimmed().toLower() + u' ' + label.toLower()
        + u' ' + ref.toLower();
    // Accessories must be ruled out before the phone words: "Coque iPhone" contains "iphone" too,
    // but "coque" ends the search here. The words are matched as parts of words, so one added to
    // this list also excludes articles that merely contain it.
    if (containsAny(search, {"coque", "étui", "etui", "verre", "film", "hydrogel", "câble", "cable", "chargeur",
                             "adaptateur", "écouteur", "ecouteur", "support", "protection", "pochette", "batterie",
                             "écran", "ecran", "accessoire"}))
        return false;
    // The category is matched by word stems: "Téléphonie" in lower case contains "téléphon".
    if (containsAny(cat, {"smartphone", "phone", "téléphon", "telephon", "mobile", "gsm"}))
        return true;
    if (containsAny(ref.toUpper(), {"IPHONE", "IPH-", "RN13", "A55", "SMARTPHONE"}))
        return true;
    return containsAny(label.toLower(), {"iphone", "galaxy", "redmi", "xiaomi note", "smartphone"});
}

bool Product::hasPackPricing() const
{
    // A pack needs its own barcode, a quantity above 1 and a price above 0; missing one of them,
    // the article has no pack price.
    return packBarcode && !packBarcode->trimmed().isEmpty() && packQty > 1 && packPriceTtc > 0;
}

QString Product::effectiveBarcodeEan() const
{
    if (barcode && !barcode->trimmed().isEmpty()) {
        const QString digits = EanBarcodeHelper::digitsOf(*barcode);
        // Thirteen digits are used as they are when their check digit fits. Otherwise they fall
        // through to the hash below.
        if (digits.size() == 13 && EanBarcodeHelper::isValidEan13(digits))
            return digits;
        // Twelve digits lack just the check digit: "200000000001" gets 5 and becomes
        // "2000000000015".
        if (digits.size() == 12)
            return digits + QString::number(EanBarcodeHelper::calculateCheckDigit(digits));
        // Other digit strings are hashed into a generated code that depends on the digits alone. A
        // barcode without digits goes on to the seed made from id and ref.
        if (!digits.isEmpty())
            return EanBarcodeHelper::generateValidEan13(EanBarcodeHelper::stableTextHash(digits));
    }
    // Wraps rather than overflows for absurd ids; the generator keeps the last nine digits anyway.
    const quint64 seed = static_cast<quint64>(id) * 100000ull + static_cast<quint64>(EanBarcodeHelper::stableTextHash(ref));
    // Id 42 brings 4,200,000 to the seed and the hash of the reference is added to it, so changing
    // either the id or the reference changes the seed.
    const qint64 signedSeed = static_cast<qint64>(seed);
    return EanBarcodeHelper::generateValidEan13(signedSeed);
}
