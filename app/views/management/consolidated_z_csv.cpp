/*
 * Flattens a report map into text lines whose columns keep one fixed order. build() writes the
 * header, then passes each map from lanesOf() and finally the report itself through figures(), so
 * tills and total share one layout. Numbers that are missing or unreadable become zero, which
 * keeps every line at the same number of fields.
 */
#include "views/management/consolidated_z_csv.h"

#include <QDateTime>
#include <QStringList>

#include "core/services/accounting_export_service.h"

namespace ConsolidatedZCsv {

namespace {

const QStringList& amountKeys()
{
    // The order is that of the sixteen amount titles in build(): a key added, removed or moved
    // here needs the same change there, or figures land under the wrong title.
    static const QStringList keys {QStringLiteral("gross_ttc"), QStringLiteral("refunds_ttc"), QStringLiteral("net_ttc"), QStringLiteral("net_ht"),
                                   QStringLiteral("net_vat"), QStringLiteral("cash_total"), QStringLiteral("card_total"), QStringLiteral("credit_total"),
                                   QStringLiteral("check_total"), QStringLiteral("transfer_total"), QStringLiteral("voucher_total"),
                                   QStringLiteral("starting_cash"), QStringLiteral("cash_in"), QStringLiteral("cash_out"),
                                   QStringLiteral("expected_cash"), QStringLiteral("difference")};
    return keys;
}

QString count(const QVariantMap& map, const QString& key)
{
    return QString::number(map.value(key).toLongLong());
}

QString amount(const QVariantMap& map, const QString& key)
{
    bool ok = false;
    const double value = map.value(key).toDouble(&ok);
    return AccountingExportService::_fmtDecimal(ok ? value : 0.0);
}

// Both texts are joined as they come, so the caller escapes them first.
QString figures(const QString& first, const QString& second, const QVariantMap& map)
{
    QStringList fields {first, second, count(map, QStringLiteral("tickets_count")), count(map, QStringLiteral("refunds_count"))};
    for (const QString& key : amountKeys())
        fields << amount(map, key);
    return fields.join(u';') + u'\n';
}

} // namespace

QList<QVariantMap> lanesOf(const QVariantMap& report)
{
    QList<QVariantMap> lanes;
    // An entry of another type is skipped; without the check, toMap() would turn it into an empty
    // map and print a till of zeros.
    for (const QVariant& entry : report.value(QStringLiteral("lanes")).toList()) {
        if (entry.typeId() == QMetaType::QVariantMap)
            lanes << entry.toMap();
    }
    return lanes;
}

QString build(const QVariantMap& report, const QString& currencySymbol)
{
    const QString unit = QStringLiteral(" (") + currencySymbol + u')';
    QStringList header {QStringLiteral("Poste"), QStringLiteral("Libelle"), QStringLiteral("Tickets"), QStringLiteral("Avoirs")};
    for (const char* title : {"CA Brut TTC", "Avoirs TTC", "CA Net TTC", "Net HT", "TVA", "Especes", "Carte TPE", "Credit", "Cheque", "Virement",
                              "Bons Avoir", "Fond Initial", "Apports", "Prelevements", "Attendu Tiroir", "Ecart"})
        header << QString::fromLatin1(title) + unit;
    // U+FEFF becomes the UTF-8 byte-order mark once the caller encodes the text.
    QString text = QString(QChar(0xFEFF)) + header.join(u';') + u'\n';
    for (const QVariantMap& lane : lanesOf(report))
        text += figures(AccountingExportService::escapeField(lane.value(QStringLiteral("station_code")).toString()),
                        AccountingExportService::escapeField(lane.value(QStringLiteral("station_name")).toString()), lane);
    // The total comes from the report's own top-level keys, not from adding the lanes, so a report
    // without lanes still gets its total line.
    text += figures(QStringLiteral("TOTAL MAGASIN"), QStringLiteral("Toutes Caisses"), report);
    return text;
}

QString fileName(const QDateTime& at)
{
    return QStringLiteral("kavri_z_global_magasin_") + at.toString(QStringLiteral("yyyyMMdd_HHmm")) + QStringLiteral(".csv");
}

} // namespace ConsolidatedZCsv
