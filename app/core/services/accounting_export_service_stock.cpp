/*
 * Lists each product with its stock and the value of that stock at purchase and sale price, one
 * row per product in the given order.
 */
#include "core/services/accounting_export_service.h"

#include "models/product.h"

QString AccountingExportService::buildStockValuationCsv(const std::vector<Product>& products)
{
    QString csv = kBom;
    csv += _joinRow({QStringLiteral("ID"), QStringLiteral("Réf"), QStringLiteral("Code-barres"), QStringLiteral("Désignation"),
                     QStringLiteral("Rayon"), QStringLiteral("Stock Réel"), QStringLiteral("Seuil Min"), QStringLiteral("Prix Achat HT"),
                     QStringLiteral("Prix Vente TTC"), QStringLiteral("Valorisation Achat HT"), QStringLiteral("Valorisation Vente TTC"),
                     QStringLiteral("Statut 86")})
        + kLineEnd;
    for (const Product& p : products) {
        // Values are multiplied from unrounded prices and rounded once: 3 units at 1.666 show a
        // price of "1,67" but a value of "5,00", not "5,01". Negative stock gives a negative
        // value.
        csv += _joinRow({QString::number(p.id), p.ref, p.barcode.value_or(QString()), p.label, p.category, _fmtQuantity(p.stockReel),
                         _fmtQuantity(p.minStockAlert), _fmtDecimal(p.costPriceHt), _fmtDecimal(p.priceTtc),
                         _fmtDecimal(p.stockReel * p.costPriceHt), _fmtDecimal(p.stockReel * p.priceTtc),
                         p.is86 ? QStringLiteral("Rupture (86)") : QStringLiteral("Disponible")})
            + kLineEnd;
    }
    return csv;
}
