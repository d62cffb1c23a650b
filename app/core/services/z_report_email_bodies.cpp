// The two alternatives of the Z report mail: a plain-text ticket laid out like the printed Z
// and an HTML page with the same figures.

#include "core/services/z_report_email.h"

#include <QStringList>

#include <cmath>

#include "app/models/shift.h"
#include "core/services/receipt_line_helpers.h"
#include "core/services/station_settings.h"
#include "utils/iso_date_time.h"
#include "utils/money.h"
#include "utils/money_text.h"
#include "utils/rounding.h"

namespace {

// In Qt patterns MM is the month and mm the minutes. The mail subject spells out the same pattern
// in z_report_email.cpp, so the two change together.
const QString kDateTimeFormat = QStringLiteral("dd/MM/yyyy HH:mm");

// For the HTML body only: in the plain-text body the entities would show up as they are.
QString esc(const QString& text)
{
    return ReceiptLineHelpers::_escapeHtml(text);
}

// One cash movement, ready to print. The direction lives in the flag and not in the amount, so a
// withdrawal of 5 is stored as 5 and gets its minus from sign().
struct Movement {
    bool in = false;
    double amount = 0;
    QString time;
    QString reason;
    QString cashier;

    QString kind() const { return in ? QStringLiteral("APPORT") : QStringLiteral("PRÉLÈVEMENT"); }
    QChar sign() const { return in ? u'+' : u'-'; }
};

enum class GapState { balanced, surplus, shortage };

// The figures and texts both bodies share, worked out once so that the mail's two versions agree.
// Names are held unescaped; the HTML side escapes them as it writes them.
struct Values {
    QString sym;
    QString company;
    QString station;
    QString cashier;
    QString opening;
    QString closing;
    double totalSales = 0;
    double expected = 0;
    double counted = 0;
    double gap = 0;
    GapState gapState = GapState::balanced;
    QList<Movement> movements;

    // To the cent first: the shift's figures are sums in binary, and a difference of nothing
    // (a count equal to the expected cash) must read 0,00, never a "-0,00" taken for a shortage.
    QString money(double amount) const { return MoneyText::format(std::isfinite(amount) ? Rounding::cents(amount) + 0.0 : amount, sym); }
    // Only a surplus needs a sign added here, as a negative amount brings its own minus. A gap
    // within the tolerance gets no plus, so a balanced drawer does not read as a surplus of
    // nothing.
    QString gapText() const { return (gap > Money::kTolerance ? QStringLiteral("+") : QString()) + money(gap); }
    QString gapStateText() const
    {
        // There is no default label, so a compiler that checks enum switches can point out a state
        // added later; balanced leaves the switch for the return below.
        switch (gapState) {
        case GapState::surplus:
            return QStringLiteral("Excédent");
        case GapState::shortage:
            return QStringLiteral("Manquant");
        case GapState::balanced:
            break;
        }
        return QStringLiteral("Équilibré");
    }
    QString gapColour() const
    {
        switch (gapState) {
        case GapState::surplus:
            return QStringLiteral("#0d9488");
        case GapState::shortage:
            return QStringLiteral("#dc2626");
        case GapState::balanced:
            break;
        }
        return QStringLiteral("#16a34a");
    }
};

// Turns a stored row into printable values and fills each gap with a substitute, so an incomplete
// row still gets its line in the report.
Movement movementOf(const QVariantMap& row, const QString& shiftCashier)
{
    Movement m;
    // Only the exact text "in" is a deposit; any other type, or none, counts as a withdrawal.
    m.in = row.value(QStringLiteral("type")).toString() == u"in";
    m.amount = row.value(QStringLiteral("amount")).toDouble();
    // A missing or unreadable amount already converts to 0; this catches values such as infinity,
    // which do convert.
    if (!std::isfinite(m.amount))
        m.amount = 0;
    const QDateTime at = IsoDateTime::fromVariant(row.value(QStringLiteral("created_at")));
    m.time = at.isValid() ? at.toString(QStringLiteral("HH:mm")) : QStringLiteral("--:--");
    m.reason = row.value(QStringLiteral("reason")).toString().trimmed();
    // Runs after the direction is known, since the default wording depends on it. A reason made
    // only of spaces was trimmed to nothing and gets the default too.
    if (m.reason.isEmpty())
        m.reason = m.in ? QStringLiteral("Apport de caisse") : QStringLiteral("Prélèvement");
    const QVariant cashier = row.value(QStringLiteral("cashier_name"));
    // Only a missing or null name falls back to the cashier of the shift; an empty text is kept as
    // stored.
    m.cashier = cashier.isNull() ? shiftCashier : cashier.toString();
    return m;
}

// One means of payment with its label for each body. The labels are UTF-8 literals, so they are
// read with QString::fromUtf8; a Latin-1 conversion would break the accents.
struct TenderRow {
    // Padded so that the colon falls in the same column on each tender line and on the total; a
    // new label must fit the same 23 characters.
    const char* textLabel;
    const char* htmlLabel;
    double amount;
};

// Gives both bodies the same tenders in the same order. The total is not summed from this list but
// field by field in buildZReportEmailBodies, so a tender added here must be added there too, or
// the rows no longer add up to it.
QList<TenderRow> tenderRows(const Shift& shift)
{
    return { { "  Espèces              : ", "Espèces", shift.total_cash_sales },
             { "  Carte / TPE          : ", "Carte / TPE", shift.total_card_sales },
             { "  Chèque               : ", "Chèque", shift.total_check_sales },
             { "  Virement             : ", "Virement", shift.total_transfer_sales },
             { "  Mobile Pay           : ", "Mobile Pay", shift.total_mobile_pay_sales },
             { "  Ticket Resto         : ", "Ticket Resto", shift.total_meal_voucher_sales },
             { "  Bon d'Avoir          : ", "Bon d'Avoir", shift.total_voucher_sales },
             { "  Crédit / Compte Clt  : ", "Crédit / Compte Client", shift.total_credit_sales } };
}

// Collects the ticket line by line and joins it at the end. Nothing is escaped here, and the
// columns line up only in a fixed-width font.
QString plainBody(const Shift& shift, const Values& v)
{
    const QString doubleRule(40, u'=');
    const QString rule(40, u'-');
    QStringList out;
    out << doubleRule << QStringLiteral("RAPPORT Z — CLÔTURE DE CAISSE") << v.company;
    if (!v.station.isEmpty())
        out << QStringLiteral("Poste : ") + v.station;
    out << doubleRule;
    out << QStringLiteral("Caissier  : ") + v.cashier;
    out << QStringLiteral("Ouverture : ") + v.opening;
    out << QStringLiteral("Clôture   : ") + v.closing;
    out << rule << QStringLiteral("VENTILATION DES ENCAISSEMENTS");
    for (const TenderRow& row : tenderRows(shift))
        out << QString::fromUtf8(row.textLabel) + v.money(row.amount);
    out << QStringLiteral("  TOTAL VENTES         : ") + v.money(v.totalSales);
    // Tips are printed after the total and are not part of it; a shift without tips has no such
    // line.
    if (shift.total_tips > Money::kTolerance)
        out << QStringLiteral("  Pourboires (Tips)    : ") + v.money(shift.total_tips);
    out << rule << QStringLiteral("TRÉSORERIE & CONTRÔLE TIROIR");
    out << QStringLiteral("  Fond de caisse       : ") + v.money(shift.starting_cash);
    // The sign is part of the label text, so cash_in and cash_out are expected as positive
    // amounts: 30 taken out prints as a minus followed by 30.
    out << QStringLiteral("  Apports (+)          : +") + v.money(shift.cash_in);
    out << QStringLiteral("  Prélèvements (-)     : -") + v.money(shift.cash_out);
    out << QStringLiteral("  Attendu en tiroir    : ") + v.money(v.expected);
    out << QStringLiteral("  Compté en tiroir     : ") + v.money(v.counted);
    out << QStringLiteral("  Écart (") + v.gapStateText() + QStringLiteral(")    : ") + v.gapText();
    // Without movements the whole section goes, heading included, as in the HTML body.
    if (!v.movements.isEmpty()) {
        out << rule << QStringLiteral("DÉTAIL DES MOUVEMENTS D'ESPÈCES (%1)").arg(v.movements.size());
        for (const Movement& m : v.movements)
            out << QStringLiteral("  [") + m.time + QStringLiteral("] ") + m.kind() + u' ' + m.sign() + v.money(m.amount) + QStringLiteral(" — ") + m.reason
                       + QStringLiteral(" (") + m.cashier + u')';
    }
    out << doubleRule << QStringLiteral("Rapport généré automatiquement par Kavri POS.");
    // join puts breaks only between lines, so the last one is added by hand.
    return out.join(u'\n') + u'\n';
}

// Escapes the title itself; callers pass plain text, as escaping it beforehand would show entities
// in the mail.
QString sectionTitle(const QString& title)
{
    return QStringLiteral("<h3 style=\"margin:18px 0 6px;font-size:15px;color:#1e293b;border-bottom:1px solid #e2e8f0;padding-bottom:4px\">") + esc(title)
           + QStringLiteral("</h3>");
}

// Label and amount are escaped here, but the colour goes into the style attribute as it is, so it
// has to be a fixed colour literal. Bold applies to both cells, the colour to the amount alone;
// without a colour the cell inherits that of the page.
QString amountRow(const QString& label, const QString& amount, bool bold = false, const QString& colour = QString())
{
    const QString weight = bold ? QStringLiteral("font-weight:bold;") : QString();
    const QString ink = colour.isEmpty() ? QString() : QStringLiteral("color:") + colour + u';';
    return QStringLiteral("<tr><td style=\"padding:4px 0;") + weight + QStringLiteral("\">") + esc(label)
           + QStringLiteral("</td><td style=\"padding:4px 0;text-align:right;font-family:'Courier New',monospace;") + weight + ink + QStringLiteral("\">")
           + esc(amount) + QStringLiteral("</td></tr>");
}

// Builds the page from top to bottom in one string, so each tag opened by one step must be closed
// by a later one. Styles are written on the elements because many mail clients drop style sheets.
QString htmlBody(const Shift& shift, const Values& v)
{
    QString h;
    h += QStringLiteral("<!DOCTYPE html><html lang=\"fr\"><head><meta charset=\"utf-8\"><title>Rapport Z</title></head>"
                        "<body style=\"margin:0;padding:16px;background:#f1f5f9;font-family:Arial,sans-serif;color:#0f172a\">"
                        "<div style=\"max-width:600px;margin:0 auto;background:#ffffff;border:1px solid #cbd5e1;border-radius:8px;padding:20px\">");
    h += QStringLiteral("<div style=\"font-size:12px;color:#64748b\">") + esc(QStringLiteral("Kavri POS • Rapport de Clôture Z")) + QStringLiteral("</div>");
    h += QStringLiteral("<h2 style=\"margin:4px 0 8px\">") + esc(v.company) + QStringLiteral("</h2><div style=\"font-size:14px\">");
    // Still inside the div opened after the company name; the cashier part closes it, whether or
    // not a station is shown.
    if (!v.station.isEmpty())
        h += QStringLiteral("<b>Poste :</b> ") + esc(v.station) + QStringLiteral(" · ");
    h += QStringLiteral("<b>Caissier :</b> ") + esc(v.cashier) + QStringLiteral("</div>");
    h += QStringLiteral("<div style=\"font-size:14px;color:#475569\">Ouverture : ") + esc(v.opening) + QStringLiteral("&nbsp;|&nbsp;Clôture : ") + esc(v.closing)
         + QStringLiteral("</div>");

    h += sectionTitle(QStringLiteral("Ventilation des Encaissements")) + QStringLiteral("<table style=\"width:100%;border-collapse:collapse;font-size:14px\">");
    for (const TenderRow& row : tenderRows(shift))
        h += amountRow(QString::fromUtf8(row.htmlLabel), v.money(row.amount));
    h += amountRow(QStringLiteral("TOTAL VENTES"), v.money(v.totalSales), true, QStringLiteral("#16a34a"));
    if (shift.total_tips > Money::kTolerance)
        h += amountRow(QStringLiteral("Pourboires (Tips)"), v.money(shift.total_tips));
    h += QStringLiteral("</table>");

    h += sectionTitle(QStringLiteral("Contrôle Tiroir-Caisse")) + QStringLiteral("<table style=\"width:100%;border-collapse:collapse;font-size:14px\">");
    h += amountRow(QStringLiteral("Fond de caisse initial"), v.money(shift.starting_cash));
    h += amountRow(QStringLiteral("Apports de caisse (+)"), u'+' + v.money(shift.cash_in), false, QStringLiteral("#16a34a"));
    h += amountRow(QStringLiteral("Prélèvements / Dépenses (-)"), u'-' + v.money(shift.cash_out), false, QStringLiteral("#dc2626"));
    h += amountRow(QStringLiteral("Attendu en tiroir"), v.money(v.expected), true);
    h += amountRow(QStringLiteral("Compté en tiroir"), v.money(v.counted), true);
    // The state stands in the label as well as in the colour, so the row can still be read without
    // colours.
    h += amountRow(QStringLiteral("Écart de caisse (") + v.gapStateText() + u')', v.gapText(), true, v.gapColour());
    h += QStringLiteral("</table>");

    if (!v.movements.isEmpty()) {
        h += sectionTitle(QStringLiteral("Mouvements d'espèces (%1)").arg(v.movements.size()));
        h += QStringLiteral("<table style=\"width:100%;border-collapse:collapse;font-size:14px\"><tr style=\"background:#f8fafc\">"
                            "<th style=\"text-align:left;padding:4px\">Heure</th><th style=\"text-align:left;padding:4px\">Motif</th>"
                            "<th style=\"text-align:right;padding:4px\">Montant</th></tr>");
        // The table has no column for the kind of movement: sign and colour carry it, where the
        // plain text writes the word. The cashier goes under the reason in the same cell.
        for (const Movement& m : v.movements)
            h += QStringLiteral("<tr style=\"border-bottom:1px solid #e2e8f0\"><td style=\"padding:4px\">") + esc(m.time)
                 + QStringLiteral("</td><td style=\"padding:4px\">") + esc(m.reason) + QStringLiteral("<div style=\"font-size:11px;color:#64748b\">")
                 + esc(m.cashier) + QStringLiteral("</div></td><td style=\"padding:4px;text-align:right;font-family:'Courier New',monospace;color:")
                 + (m.in ? QStringLiteral("#16a34a") : QStringLiteral("#dc2626")) + QStringLiteral("\">") + esc(m.sign() + v.money(m.amount))
                 + QStringLiteral("</td></tr>");
        h += QStringLiteral("</table>");
    }
    // The first closing div ends this footer, the second the white frame opened at the start of
    // the page.
    h += QStringLiteral("<div style=\"text-align:center;margin-top:18px;font-size:12px;color:#64748b\">")
         + esc(QStringLiteral("Rapport Z généré automatiquement par Kavri POS.")) + QStringLiteral("</div></div></body></html>");
    return h;
}

} // namespace

// Gathers the settings, the shift and the movements into one Values, then renders it twice.
// Amounts stay unrounded here and are rounded to the cent only when printed.
ZReportEmail::Bodies ZReportEmail::buildZReportEmailBodies(const Shift& shift, const StationSettings& settings, const QList<QVariantMap>& movements,
                                                           const QDateTime& now)
{
    Values v;
    v.sym = settings.currencySymbol();
    v.company = settings.companyName().trimmed();
    // The same fallback name as in the mail's subject and sender name.
    if (v.company.isEmpty())
        v.company = QStringLiteral("Kavri POS");
    v.station = settings.stationName().trimmed();
    v.cashier = shift.cashier_name;
    v.opening = shift.start_time.toString(kDateTimeFormat);
    v.closing = (shift.end_time.isValid() ? shift.end_time : now).toString(kDateTimeFormat);
    // The sum of the eight tenders listed by tenderRows; tips are left out.
    v.totalSales = shift.total_cash_sales + shift.total_card_sales + shift.total_credit_sales + shift.total_meal_voucher_sales + shift.total_check_sales
                   + shift.total_transfer_sales + shift.total_mobile_pay_sales + shift.total_voucher_sales;
    v.expected = shift.expectedCash();
    // A drawer that was not counted shows 0 as its counted amount.
    v.counted = shift.actual_cash.value_or(0.0);
    // Taken from the shift and not worked out again from the two amounts above, so the mail shows
    // the gap as the shift itself defines it.
    v.gap = shift.discrepancy();
    // A one-cent gap computed in binary can fall a hair under 0.01.
    if (std::abs(v.gap) >= 0.01 - 1e-9)
        v.gapState = v.gap > 0 ? GapState::surplus : GapState::shortage;
    for (const QVariantMap& row : movements)
        v.movements << movementOf(row, shift.cashier_name);
    // Both members are QString, so the order must follow the Bodies declaration, HTML first;
    // swapped, it would still compile and send each text as the other.
    return { htmlBody(shift, v), plainBody(shift, v) };
}
