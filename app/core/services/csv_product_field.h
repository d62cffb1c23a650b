#pragma once

#include <array>
#include <optional>

#include <QMap>
#include <QString>
#include <QStringList>

// The product fields a CSV column can feed, in the order every pass, the mapping grid and the
// dry run use.
enum class CsvProductField {
    label,
    ref,
    barcode,
    category,
    priceTtc,
    vatRate,
    costPriceHt,
    stockReel,
    minStockAlert,
    priceWholesale,
    packBarcode,
    packQty,
    packPriceTtc,
};

inline constexpr std::array<CsvProductField, 13> kCsvProductFields = {
    CsvProductField::label,         CsvProductField::ref,          CsvProductField::barcode,       CsvProductField::category,
    CsvProductField::priceTtc,      CsvProductField::vatRate,      CsvProductField::costPriceHt,   CsvProductField::stockReel,
    CsvProductField::minStockAlert, CsvProductField::priceWholesale, CsvProductField::packBarcode, CsvProductField::packQty,
    CsvProductField::packPriceTtc,
};

QString enumName(CsvProductField field);
// The synonyms of a header that means the field, already normalised; the first is the
// template's column name.
const QStringList& csvProductFieldSynonyms(CsvProductField field);

// Field -> column position in the header row (0-based), none when the field is not imported.
// Several fields may point at one column once the user has chosen.
using CsvColumnMapping = QMap<CsvProductField, std::optional<int>>;
