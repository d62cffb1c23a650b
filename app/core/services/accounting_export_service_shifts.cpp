/*
 * Writes one row per session in the order received, below a fixed header of twenty columns. The
 * cells are matched to the titles by position alone, so both lists must change together. Amounts
 * and dates pass through the shared formatters, and an empty list gives just the header line.
 */
#include "core/services/accounting_export_service.h"

#include "app/models/shift.h"

QString AccountingExportService::buildZReportsCsv(const std::vector<Shift>& shifts)
{
    QString csv = kBom
        + _joinRow({QStringLiteral("ID"), QStringLiteral("Caissier"), QStringLiteral("Ouverture"), QStringLiteral("Clôture"),
                    QStringLiteral("Fond Caisse"), QStringLiteral("Espèces"), QStringLiteral("Carte"), QStringLiteral("Chèque"),
                    QStringLiteral("Virement"), QStringLiteral("Mobile Pay"), QStringLiteral("Ticket Resto"), QStringLiteral("Bon Avoir"),
                    QStringLiteral("Crédit"), QStringLiteral("Pourboires"), QStringLiteral("Apports"), QStringLiteral("Prélèvements"),
                    QStringLiteral("Attendu"), QStringLiteral("Compté"), QStringLiteral("Écart"), QStringLiteral("Statut")})
        + kLineEnd;
    for (const Shift& s : shifts) {
        // Only "closed", whatever its case or outer spaces, is labelled "Clôturé"; any other
        // status is shown as open.
        const bool closed = s.status.trimmed().toLower() == QLatin1String("closed");
        // An invalid end time leaves its cell empty. The counted cash is also left empty when
        // absent, which keeps a drawer not yet counted distinct from one counted at "0,00".
        csv += _joinRow({s.id, s.cashier_name, _fmtDateTime(s.start_time), _fmtDateTime(s.end_time), _fmtDecimal(s.starting_cash),
                         _fmtDecimal(s.total_cash_sales), _fmtDecimal(s.total_card_sales), _fmtDecimal(s.total_check_sales),
                         _fmtDecimal(s.total_transfer_sales), _fmtDecimal(s.total_mobile_pay_sales),
                         _fmtDecimal(s.total_meal_voucher_sales), _fmtDecimal(s.total_voucher_sales), _fmtDecimal(s.total_credit_sales),
                         _fmtDecimal(s.total_tips), _fmtDecimal(s.cash_in), _fmtDecimal(s.cash_out), _fmtDecimal(s.expectedCash()),
                         s.actual_cash ? _fmtDecimal(*s.actual_cash) : QString(), _fmtDecimal(s.discrepancy()),
                         closed ? QStringLiteral("Clôturé") : QStringLiteral("Ouvert")})
            + kLineEnd;
    }
    return csv;
}
