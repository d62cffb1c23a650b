/*
 * Builds the VAT view of a report period once, in the constructor, from the statistics map: a
 * title, a strip of four figures, a card with one line per VAT rate, and an accounting note. The
 * period's figures are read first, with fallbacks from one key or map to another, and the same
 * values then feed both the strip and the total line of the rate table, so the two agree. rateRows
 * turns the breakdown into sorted rows, and addRateTable lays them out in a grid.
 */
#include "views/management/analytics_vat_view.h"

#include <algorithm>
#include <cmath>

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/management/analytics_figures.h"
#include "views/management/analytics_look.h"
#include "views/management/analytics_metric_strips.h"
#include "views/management/management_blocks.h"
#include "views/shifts/shift_fitted_label.h"
#include "views/widgets/cart_panel_support.h"

using namespace AnalyticsFigures;
using AnalyticsLook::css;

namespace {

// Whole rates lose their decimals, so 20.0 reads "20"; a rate such as 5.5 is left to percent().
QString rateText(double rate)
{
    if (rate == std::trunc(rate))
        return QString::number(qint64(rate));
    return percent(rate);
}

} // namespace

AnalyticsVatView::AnalyticsVatView(const QVariantMap& stats, double tabNetHt, double tabNetTtc, const QString& periodLabel, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("analyticsVat"));
    const QVariantMap tax = subMap(stats, "tax_stats");
    const double netHt = number(stats, { "net_sales_ht" }, tabNetHt);
    const double netTtc = number(stats, { "net_sales_ttc" }, tabNetTtc);
    // The net VAT is looked for in tax_stats, then at the top level of the statistics, and last as
    // the total VAT. It has to be read before grossVat, which falls back on it.
    const double netVat = number(tax, { "net_vat" }, number(stats, { "netVat" }, number(tax, { "total_vat" })));
    const double grossVat = number(tax, { "total_vat" }, number(stats, { "totalVat" }, netVat));
    const double refundsVat = number(tax, { "refunds_vat", "refund_vat" }, number(stats, { "totalRefundsVat" }));
    const double discounts = number(tax, { "total_discounts" }, number(stats, { "totalDiscounts" }));
    // The gross figures fall back on the net ones, so without gross keys the strip shows the same
    // amount for both instead of a gross of zero.
    const double grossTtc = number(stats, { "total_sales_ttc", "gross_sales_ttc" }, netTtc);
    const double grossHt = number(stats, { "total_sales_ht", "gross_sales_ht" }, netHt);
    const double refunds = number(stats, { "total_refunds_ttc", "refunds_ttc" });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(AnalyticsLook::viewTitle(QStringLiteral("SYNTHÈSE DU CHIFFRE D'AFFAIRES, ASSIETTE HT, TVA COLLECTÉE & REMISES"), this));
    // Discounts of 30 and refunds of 20 show as one deduction of 50, with both parts in the detail
    // line. The tile turns red above half a cent only, so that a rounding remainder stays muted
    // like a zero.
    const double deductions = discounts + refunds;
    const QList<ManagementBlocks::MetricCell> stripCells =
        { { QStringLiteral("BASE IMPOSABLE NETTE (HT)"), money(netHt), QStringLiteral("Brut HT : ") + money(grossHt), AppTheme::accentBlueOf(this) },
          { QStringLiteral("TVA NETTE COLLECTÉE"), money(netVat),
            QStringLiteral("Brute : ") + money(grossVat) + QStringLiteral(" · Avoirs : ") + deduction(refundsVat), AppTheme::accentOrangeOf(this) },
          { QStringLiteral("REMISES & AVOIRS"), deduction(deductions),
            QStringLiteral("Remises : ") + deduction(discounts) + QStringLiteral(" · Avoirs : ") + deduction(refunds),
            deductions > 0.005 ? AppTheme::accentRedOf(this) : AppTheme::textMutedOf(this) },
          { QStringLiteral("CA NET (TTC)"), money(netTtc), QStringLiteral("Brut TTC : ") + money(grossTtc), AppTheme::primaryGreenOf(this) } };
    column->addWidget(new AnalyticsMetricStrips(stripCells, QStringLiteral("analyticsVatStrip"), this));
    // Appends its card to this widget's layout, so the place of this call, after the strip and
    // before the note, is the card's place on screen.
    addRateTable(rateRows(stats, netTtc), periodLabel, netHt, netVat, refunds, netTtc);

    QVBoxLayout* noteColumn = nullptr;
    QFrame* note = AnalyticsLook::card(this, &noteColumn);
    auto* noteRow = new QHBoxLayout();
    noteRow->addWidget(CartViews::iconLabel(QStringLiteral("info"), 20, AppTheme::accentBlueOf(this), note), 0, Qt::AlignTop);
    auto* text = new QLabel(QStringLiteral("Note Comptable & Fiscale : Le Chiffre d'Affaires Net (HT/TTC) et la TVA Nette Collectée tiennent compte "
                                           "de la déduction automatique des avoirs/retours clients et des remises commerciales accordées sur la période."),
                            note);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(css(AppTheme::textMutedOf(this))));
    noteRow->addWidget(text, 1);
    noteColumn->addLayout(noteRow);
    column->addWidget(note);
    // Takes the spare height, so the cards keep to the top of a tall window.
    column->addStretch(1);
}

// A label given by the row wins unless it is blank. Otherwise a rate of 20 gives "TVA 20%", and a
// rate of zero or below gives the exempt wording.
QString AnalyticsVatView::rateLabel(const QVariantMap& row)
{
    const QString given = text(row, "rate_label", QString()).trimmed();
    if (!given.isEmpty())
        return given;
    const double rate = number(row, { "rate" });
    if (rate > 0)
        return QStringLiteral("TVA ") + rateText(rate) + QStringLiteral("%");
    return QStringLiteral("0% (Exonéré)");
}

// Reads each entry of the breakdown into a RateRow; where two keys are listed, the figure may come
// under either name. The period's net turnover is needed only for the shares.
QList<AnalyticsVatView::RateRow> AnalyticsVatView::rateRows(const QVariantMap& stats, double netSalesTtc)
{
    QList<RateRow> out;
    for (const QVariantMap& entry : rows(stats, "vat_breakdown")) {
        RateRow row;
        row.rate = number(entry, { "rate" });
        row.label = rateLabel(entry);
        row.articles = whole(entry, "items_count");
        row.netHt = number(entry, { "net_ht", "base_ht" });
        row.netVat = number(entry, { "net_vat", "vat_amount" });
        row.refundsTtc = number(entry, { "refund_ttc" });
        row.netTtc = number(entry, { "net_ttc", "total_ttc" });
        // A net of 1 200 in a turnover of 4 800 gives 25. The clamp matters when refunds exceed a
        // rate's sales: with 1 100 on one rate and -100 on another, the turnover is 1 000 and the
        // shares become 100 and 0 instead of 110 and -10. Without a positive turnover the division
        // would fail or flip the sign, so the entry's own share_pct is taken.
        row.share = netSalesTtc > 0 ? std::clamp(row.netTtc / netSalesTtc * 100.0, 0.0, 100.0) : number(entry, { "share_pct" });
        out << row;
    }
    // Rates 5.5, 20 and 10 come out as 20, 10, 5.5. Entries of equal rate keep their order in the
    // breakdown, and the comparison has to stay strict for the sort to be valid.
    std::stable_sort(out.begin(), out.end(), [](const RateRow& a, const RateRow& b) { return a.rate > b.rate; });
    return out;
}

// The figures of the total line are the period's, passed in by the constructor, and not sums of
// the rows above.
void AnalyticsVatView::addRateTable(const QList<RateRow>& rateRows, const QString& periodLabel, double netHt, double netVat, double refunds,
                                    double netTtc)
{
    QVBoxLayout* inner = nullptr;
    QFrame* card = AnalyticsLook::card(this, &inner);
    card->setObjectName(QStringLiteral("analyticsVatTable"));
    inner->addWidget(AnalyticsLook::heading(QStringLiteral("percent"), AppTheme::accentOrangeOf(this),
                                            QStringLiteral("VENTILATION FISCALE DU CHIFFRE D'AFFAIRES PAR TAUX DE TVA"),
                                            QStringLiteral("Déclaration TVA (") + periodLabel + QStringLiteral(")"), card));
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    // Out of 12 parts, the article count and the share get one each and the other columns two.
    const int weights[] = {2, 1, 2, 2, 2, 2, 1};
    for (int c = 0; c < 7; ++c)
        grid->setColumnStretch(c, weights[c]);
    const QStringList headers = {QStringLiteral("TAUX DE TVA"), QStringLiteral("ART."),       QStringLiteral("BASE NETTE HT"), QStringLiteral("TVA NETTE"),
                                 QStringLiteral("AVOIRS TTC"),  QStringLiteral("NET CA TTC"), QStringLiteral("PART")};
    for (int c = 0; c < headers.size(); ++c)
        grid->addWidget(AnalyticsLook::columnHeader(headers.at(c), c == 0 ? Qt::AlignLeft : Qt::AlignRight, card), 0, c);
    int line = 1;
    AnalyticsLook::addRule(grid, line++, 7, card);
    const QColor muted = AppTheme::textMutedOf(this);
    const QColor red = AppTheme::accentRedOf(this);
    const QColor ink = AppTheme::textOf(this);
    // Uses the same half-cent limit as the strip, for the rates as well as for the total line.
    const auto refundFigure = [&](double amount) {
        return AnalyticsLook::figure(deduction(amount), amount > 0.005 ? red : muted, false, Qt::AlignRight, card);
    };
    if (rateRows.isEmpty()) {
        grid->addWidget(AnalyticsLook::emptySentence(QStringLiteral("Aucune opération enregistrée sur cette période."), card), line++, 0, 1, 7);
    }
    for (const RateRow& row : rateRows) {
        // An exempt rate gets a muted chip and a taxed one an orange chip; the background is the
        // same colour at 14% opacity.
        const QColor chipColour = row.rate > 0 ? AppTheme::accentOrangeOf(this) : muted;
        auto* chip = new QLabel(row.label, card);
        chip->setObjectName(QStringLiteral("analyticsVatRate"));
        chip->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 8px; padding: 3px 8px; font-weight: 700; font-size: 12px;")
                                .arg(css(chipColour), css(CartViews::withAlpha(chipColour, 0.14))));
        grid->addWidget(chip, line, 0, Qt::AlignLeft);
        grid->addWidget(AnalyticsLook::figure(QString::number(row.articles), ink, false, Qt::AlignRight, card), line, 1);
        grid->addWidget(AnalyticsLook::figure(money(row.netHt), ink, false, Qt::AlignRight, card), line, 2);
        grid->addWidget(AnalyticsLook::figure(money(row.netVat), AppTheme::accentOrangeOf(this), false, Qt::AlignRight, card), line, 3);
        grid->addWidget(refundFigure(row.refundsTtc), line, 4);
        grid->addWidget(AnalyticsLook::figure(money(row.netTtc), AppTheme::primaryGreenOf(this), true, Qt::AlignRight, card), line, 5);
        auto* share = AnalyticsLook::figure(percent(row.share) + QStringLiteral("%"), muted, false, Qt::AlignRight, card);
        share->setObjectName(QStringLiteral("analyticsVatShare"));
        grid->addWidget(share, line, 6);
        ++line;
        AnalyticsLook::addRule(grid, line++, 7, card);
    }
    // Two lines on a narrow window rather than a cut caption.
    auto* totalCaption = new QLabel(QStringLiteral("TOTAL CONSOLIDÉ DE LA PÉRIODE"), card);
    totalCaption->setWordWrap(true);
    totalCaption->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; font-weight: 800;").arg(css(ink)));
    // Spans the first two columns, as the total line shows no article count.
    grid->addWidget(totalCaption, line, 0, 1, 2);
    grid->addWidget(AnalyticsLook::figure(money(netHt), AppTheme::accentBlueOf(this), true, Qt::AlignRight, card), line, 2);
    grid->addWidget(AnalyticsLook::figure(money(netVat), AppTheme::accentOrangeOf(this), true, Qt::AlignRight, card), line, 3);
    grid->addWidget(refundFigure(refunds), line, 4);
    grid->addWidget(AnalyticsLook::figure(money(netTtc), AppTheme::primaryGreenOf(this), true, Qt::AlignRight, card), line, 5);
    grid->addWidget(AnalyticsLook::figure(QStringLiteral("100%"), ink, true, Qt::AlignRight, card), line, 6);
    inner->addLayout(grid);
    layout()->addWidget(card);
}
