/*
 * Turns a shift and its enriched report map into a column of titled cards, once, in the
 * constructor. Each block there gathers its figures into a list of Row values and passes it to
 * sectionCard, which turns the rows into widgets and appends the card to the column, so the order
 * of the blocks is the order on screen. A Row is drawn in one of three ways: as table cells, as a
 * separating line, or as a label with an optional value. The paper flag and the currency symbol
 * are set before any card is built, because sectionCard and money read them.
 */
#include "views/shifts/shift_fiscal_report_body.h"

#include <cmath>

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/hardware/shift_report_figures.h"
#include "views/shifts/shift_fitted_label.h"
#include "utils/money.h"
#include "views/widgets/layout_aligned_label.h"

namespace F = ShiftReportFigures;

namespace {

// Keeps the alpha channel, which plain name() would drop: opaque black becomes "#ff000000", a form
// Qt style sheets accept.
QString css(const QColor& colour)
{
    return colour.name(QColor::HexArgb);
}

} // namespace

// Case and outer spaces do not matter, so " Takeaway " gives "À Emporter". Any code not matched,
// the empty one included, falls through to "Comptoir".
QString ShiftFiscalReportBody::channelLabel(const QString& code)
{
    const QString key = code.trimmed().toLower();
    if (key == u"dinein" || key == u"table")
        return QStringLiteral("Sur Place");
    if (key == u"takeaway" || key == u"emporter")
        return QStringLiteral("À Emporter");
    if (key == u"delivery" || key == u"livraison")
        return QStringLiteral("Livraison");
    if (key == u"kiosk" || key == u"borne")
        return QStringLiteral("Borne Client");
    return QStringLiteral("Comptoir");
}

QString ShiftFiscalReportBody::money(double amount) const
{
    return AppTheme::formatCurrency(amount, _symbol);
}

ShiftFiscalReportBody::ShiftFiscalReportBody(const Shift& shift, const QVariantMap& report, bool paperStyle,
                                             bool showOpenTables, const std::optional<QString>& currencySymbol, QWidget* parent)
    : QWidget(parent)
    , _paper(paperStyle)
    , _symbol(currencySymbol)
{
    setObjectName(QStringLiteral("fiscalReportBody"));
    // Must exist before the first sectionCard call, which appends to it.
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(10);
    // On paper the green and teal accents turn black, while red and amber keep their theme
    // colours.
    const QColor green = paperStyle ? QColor(Qt::black) : AppTheme::primaryGreenOf(this);
    const QColor red = AppTheme::accentRedOf(this);
    const QColor amber = AppTheme::accentOrangeOf(this);
    const QColor teal = paperStyle ? QColor(Qt::black) : AppTheme::accentBlueOf(this);

    // Shown when the caller asks for it and at least one table is open. The label goes straight
    // into the column, above the first card.
    const qint64 openTables = F::count(report, {"open_tables_count"});
    if (showOpenTables && openTables > 0) {
        auto* warning = new QLabel(QString::number(openTables) + QStringLiteral(" table(s) encore ouverte(s) (")
                                       + money(F::amount(report, {"open_tables_total"})) + QStringLiteral(" non encaissés)"),
                                   this);
        warning->setObjectName(QStringLiteral("openTablesWarning"));
        warning->setWordWrap(true);
        warning->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(css(amber)));
        _column->addWidget(warning);
    }

    // Tenders.
    QList<Row> tenders{{QStringLiteral("Espèces :"), money(F::amount(report, {"totalCashEncaisse"}, shift.total_cash_sales))},
                       {QStringLiteral("Carte / TPE :"), money(F::amount(report, {"totalCardEncaisse"}, shift.total_card_sales))}};
    // These four come from the shift itself, not from the report map, and get a row when
    // F::isPresent accepts the value. Cash, card, meal vouchers and customer credit are listed
    // whatever their amount, so the tender card is never empty.
    const std::pair<const char*, double> secondary[] = {{"Chèque :", shift.total_check_sales},
                                                        {"Virement :", shift.total_transfer_sales},
                                                        {"Mobile Pay :", shift.total_mobile_pay_sales},
                                                        {"Bon d'Avoir :", shift.total_voucher_sales}};
    for (const auto& [label, value] : secondary)
        if (F::isPresent(value))
            tenders << Row{QString::fromUtf8(label), money(value)};
    tenders << Row{QStringLiteral("Ticket Resto :"),
                   money(F::amount(report, {"totalMealVoucherEncaisse"}, shift.total_meal_voucher_sales))};
    tenders << Row{QStringLiteral("Compte Client / Crédit :"), money(F::amount(report, {"totalCreditAmount"}, shift.total_credit_sales))};
    // Tips and service charges follow the same rule as the secondary tenders: no row unless the
    // amount is present.
    const double tips = F::amount(report, {"totalTips"}, shift.total_tips);
    if (F::isPresent(tips))
        tenders << Row{QStringLiteral("Pourboires (Tips) :"), money(tips), false, green};
    const double service = F::amount(report, {"totalServiceCharges"});
    if (F::isPresent(service))
        tenders << Row{QStringLiteral("Frais de service :"), money(service)};
    sectionCard(QStringLiteral("tenderCard"), QStringLiteral("Ventilation des Encaissements"), tenders);

    // VAT.
    const double netVat = F::amount(report, {"netVat", "totalVat"});
    const double totalVat = F::amount(report, {"totalVat"}, netVat);
    QList<Row> vat;
    // Either figure is enough to show the table. With 20 of VAT collected and 20 refunded, the net
    // is 0 but the rates are still listed; std::abs does the same for a net that refunds have made
    // negative.
    if (std::abs(totalVat) > Money::kTolerance || std::abs(netVat) > Money::kTolerance) {
        // The header is a cells row like the rate lines below it, so that both get the same four
        // columns; bold is what tells them apart in sectionCard.
        Row header;
        header.bold = true;
        header.cells = {QStringLiteral("Taux"), QStringLiteral("Base HT"), QStringLiteral("TVA"), QStringLiteral("Net TTC")};
        vat << header;
        for (const QVariantMap& rate : F::maps(report, "vat_breakdown")) {
            Row line;
            // sectionCard applies this colour to the VAT column alone, not to the whole line.
            line.colour = amber;
            line.cells = {F::has(rate, "rate_label") ? rate.value(QStringLiteral("rate_label")).toString() : QStringLiteral("0%"),
                          money(F::amount(rate, {"net_ht"})), money(F::amount(rate, {"net_vat"})),
                          money(F::amount(rate, {"net_ttc"}))};
            vat << line;
        }
        vat << Row::ruleRow();
        vat << Row{QStringLiteral("Total TVA Nette :"), money(netVat), true};
    } else {
        // With no value given, sectionCard draws no second label and puts the amber on the text
        // itself.
        vat << Row{QStringLiteral("Régime Sans TVA / Exonéré (TVA collectée : ") + money(0) + QStringLiteral(")"), QString(),
                   false, amber};
    }
    sectionCard(QStringLiteral("vatCard"), QStringLiteral("Fiscalité & Ventilation TVA"), vat);

    // Service channels.
    QList<Row> channels;
    for (const QVariantMap& row : F::maps(report, "channel_stats")) {
        // A row without a channel is treated as "counter", which channelLabel shows as "Comptoir".
        const QString code = F::has(row, "channel") ? row.value(QStringLiteral("channel")).toString() : QStringLiteral("counter");
        const qint64 sales = F::count(row, {"sales_count"});
        const qint64 covers = F::count(row, {"covers"});
        // Covers are left out when there are none: 12 sales give " (12 cmd)", and with 30 covers "
        // (12 cmd • 30 couv.)".
        const QString detail = covers < 1 ? QStringLiteral(" (%1 cmd)").arg(sales) : QStringLiteral(" (%1 cmd • %2 couv.)").arg(sales).arg(covers);
        channels << Row{channelLabel(code) + detail + QStringLiteral(" :"), money(F::amount(row, {"total_ttc"}))};
    }
    // No placeholder for an empty breakdown: the card is left out, as are the waiter and driver
    // cards below.
    if (!channels.isEmpty())
        sectionCard(QStringLiteral("channelCard"), QStringLiteral("Canaux de Service"), channels);

    // Waiters.
    QList<Row> waiters;
    for (const QVariantMap& row : F::maps(report, "waiter_stats")) {
        const QString name = F::has(row, "waiter_name") ? row.value(QStringLiteral("waiter_name")).toString() : QStringLiteral("Opérateur");
        // The ticket count is there in any case; covers and tips join it when present, so the
        // bullets fall between parts and never trail. With 8 tickets and 20 covers the label reads
        // "(8 tkt • 20 couv.)".
        QStringList parts{QString::number(F::count(row, {"sales_count"})) + QStringLiteral(" tkt")};
        const qint64 covers = F::count(row, {"covers"});
        if (covers > 0)
            parts << QString::number(covers) + QStringLiteral(" couv.");
        const double waiterTips = F::amount(row, {"tips"});
        if (F::isPresent(waiterTips))
            parts << QStringLiteral("Tips ") + money(waiterTips);
        waiters << Row{name + QStringLiteral(" (") + parts.join(QStringLiteral(" • ")) + QStringLiteral(") :"),
                       money(F::amount(row, {"total_ttc"}))};
    }
    if (!waiters.isEmpty())
        sectionCard(QStringLiteral("waiterCard"), QStringLiteral("Ventilation par Serveur / Opérateur"), waiters);

    // Delivery drivers' cash.
    QList<Row> drivers;
    // Summed from the rows as they are listed, so the closing line agrees with the lines above it.
    double driversTotal = 0, driversCash = 0;
    for (const QVariantMap& row : F::maps(report, "delivery_driver_stats")) {
        const QString name = F::has(row, "driver_name") ? row.value(QStringLiteral("driver_name")).toString() : QStringLiteral("Livreur");
        const double total = F::amount(row, {"total_ttc"});
        const double cash = F::amount(row, {"cash_to_collect"});
        driversTotal += total;
        driversCash += cash;
        // The value column holds the cash to collect, while the turnover goes in the label. Two
        // drivers with turnovers of 200 and 100 and cash of 80 and 100 end in a total line with
        // 300 in the label and 180 as the value.
        drivers << Row{name + QStringLiteral(" (") + QString::number(F::count(row, {"orders_count"})) + QStringLiteral(" livr. • CA ")
                           + money(total) + QStringLiteral(") :"),
                       money(cash), false, teal};
    }
    if (!drivers.isEmpty()) {
        drivers << Row::ruleRow();
        drivers << Row{QStringLiteral("Total espèces à collecter (CA ") + money(driversTotal) + QStringLiteral(") :"),
                       money(driversCash), true, green};
        sectionCard(QStringLiteral("driverCard"), QStringLiteral("Caisse Livreurs"), drivers);
    }

    // Activity and control.
    QList<Row> activity;
    const double averageTicket = F::amount(report, {"average_ticket_net", "averageBasket"});
    activity << Row{QStringLiteral("Tickets valides / Ticket moyen :"),
                    QString::number(F::count(report, {"salesCount"})) + QStringLiteral("  •  ") + money(averageTicket)};
    const qint64 covers = F::count(report, {"totalCovers"});
    if (covers > 0)
        activity << Row{QStringLiteral("Couverts servis / Moy. par couvert :"),
                        QString::number(covers) + QStringLiteral("  •  ") + money(F::amount(report, {"average_per_cover"}))};
    activity << Row{QStringLiteral("Remises accordées :"), money(F::amount(report, {"totalDiscounts"}))};
    // The report's figure is taken as positive and the minus sign is put in front as text. Without
    // refunds the row stays, with a plain zero and no red.
    const double refunds = F::amount(report, {"totalRefundsTtc"});
    activity << Row{QStringLiteral("Avoirs / Retours (%1) :").arg(F::count(report, {"refundsCount"})),
                    F::isPresent(refunds) ? QStringLiteral("-") + money(refunds) : money(0), false,
                    F::isPresent(refunds) ? red : QColor()};
    // From the first one on, the amount is highlighted. The invalid QColor() used otherwise makes
    // sectionCard fall back to the normal text colour. Cancellations work the same way, in red.
    const qint64 comps = F::count(report, {"compsCount"});
    activity << Row{QStringLiteral("Offerts / Comps (%1) :").arg(comps), money(F::amount(report, {"compsTotalTtc"})), false,
                    comps >= 1 ? amber : QColor()};
    const qint64 voids = F::count(report, {"voids_count"});
    activity << Row{QStringLiteral("Annulations (%1) :").arg(voids), money(F::amount(report, {"voids_total_ttc"})), false,
                    voids >= 1 ? red : QColor()};
    sectionCard(QStringLiteral("activityCard"), QStringLiteral("Activité, Couverts & Contrôle"), activity);

    // Leisure tables.
    const qint64 sessions = F::count(report, {"billiard_sessions_count"});
    const qint64 cancelled = F::count(report, {"billiard_cancelled_count"});
    const qint64 active = F::count(report, {"billiard_active_count"});
    // Any of the three counts brings up the card, so a table still running is shown even when no
    // session has ended: 0 sessions and 1 active gives the revenue line and the amber line.
    if (sessions >= 1 || cancelled >= 1 || active >= 1) {
        QList<Row> leisure{{QStringLiteral("Recette Billard / Loisirs (%1 sess.) :").arg(sessions),
                            money(F::amount(report, {"billiard_revenue_ttc"})), true, green}};
        const qint64 minutes = F::count(report, {"billiard_total_minutes"});
        if (minutes > 0)
            leisure << Row{QStringLiteral("Temps facturé total :"), F::screenMinutes(minutes)};
        const qint64 games = F::count(report, {"billiard_total_games"});
        if (games > 0)
            leisure << Row{QStringLiteral("Parties enregistrées :"), QString::number(games)};
        if (cancelled > 0)
            leisure << Row{QStringLiteral("Sessions annulées (audit) :"), QString::number(cancelled), false, red};
        if (active > 0)
            leisure << Row{QStringLiteral("Tables loisirs encore en cours :"), QString::number(active), false, amber};
        sectionCard(QStringLiteral("leisureCard"), QStringLiteral("Billard & Loisirs"), leisure);
    }
}

// Builds one card from the rows and appends it to the column; an empty list adds nothing. The kind
// of a row is tested in a fixed order, cells first, then the rule, then label and value, so a row
// with cells ignores its label, value and rule flag.
void ShiftFiscalReportBody::sectionCard(const QString& name, const QString& title, const QList<Row>& rows)
{
    if (rows.isEmpty())
        return;
    auto* card = new QFrame(this);
    card->setObjectName(name);
    // Paper style uses fixed greys, so a dark theme does not show through.
    const QColor background = _paper ? QColor(0xF4, 0xF4, 0xF4) : AppTheme::cardOf(this);
    const QColor border = _paper ? QColor(0xCC, 0xCC, 0xCC) : AppTheme::borderOf(this);
    const QColor text = _paper ? QColor(0x22, 0x22, 0x22) : AppTheme::textOf(this);
    const QColor subdued = _paper ? QColor(0x44, 0x44, 0x44) : AppTheme::textMutedOf(this);
    // The object name doubles as the style selector, which keeps the border and background on this
    // frame instead of passing them to the labels inside. The name must therefore be usable as an
    // identifier in a style sheet.
    card->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 8px; }")
                            .arg(name, css(background), css(border)));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);
    auto* heading = new QLabel(title, card);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(_paper ? 11.5 : 12.5);
    heading->setFont(headingFont);
    heading->setWordWrap(true);
    alignAlongLayout(heading, Qt::AlignLeading | Qt::AlignVCenter);
    heading->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(css(text)));
    column->addWidget(heading);
    auto* line = new QFrame(card);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: %1;").arg(css(border)));
    column->addWidget(line);
    const QString mono = QStringLiteral("DejaVu Sans Mono");
    for (const Row& row : rows) {
        if (!row.cells.isEmpty()) {
            // Four equal columns; the amounts right-aligned, the VAT in bold amber and the total bold.
            auto* grid = new QGridLayout();
            for (int i = 0; i < row.cells.size(); ++i) {
                // The four figures shrink together with a narrow card rather than widen it.
                auto* cell = new ShiftFittedLabel(card);
                cell->setText(row.cells[i]);
                cell->setObjectName(QStringLiteral("vatCell"));
                QFont cellFont(mono);
                cellFont.setPointSizeF(_paper ? 11.5 : 12);
                // Columns count from 0, so the VAT and total columns are bold in each line and the
                // header is bold throughout.
                cellFont.setBold(row.bold || i >= 2);
                cell->setFont(cellFont);
                // Set directly, without alignAlongLayout, because ShiftFittedLabel resolves
                // leading and trailing itself when it paints.
                cell->setAlignment((i == 0 ? Qt::AlignLeading : Qt::AlignTrailing) | Qt::AlignVCenter);
                // Three outcomes: the VAT cell of a rate line takes the row's colour, header cells
                // are subdued, and the rest use the text colour.
                const QColor colour = !row.bold && i == 2 && row.colour.isValid() ? row.colour : row.bold ? subdued : text;
                cell->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(css(colour)));
                grid->addWidget(cell, 0, i);
                // Equal stretch, together with the small minimum width of the fitted labels, lets
                // the four columns narrow evenly.
                grid->setColumnStretch(i, 1);
            }
            column->addLayout(grid);
            continue;
        }
        if (row.rule) {
            auto* rule = new QFrame(card);
            rule->setFrameShape(QFrame::HLine);
            rule->setStyleSheet(QStringLiteral("color: %1;").arg(css(border)));
            column->addWidget(rule);
            continue;
        }
        auto* holder = new QHBoxLayout();
        auto* label = new QLabel(row.label, card);
        label->setObjectName(QStringLiteral("reportLabel"));
        label->setWordWrap(true);
        alignAlongLayout(label, Qt::AlignLeading | Qt::AlignVCenter);
        // On paper the labels are monospaced like the amounts; on screen they keep the widget's
        // own font.
        QFont labelFont = _paper ? QFont(mono) : label->font();
        labelFont.setPointSizeF(_paper ? 11.5 : 12);
        labelFont.setBold(row.bold);
        label->setFont(labelFont);
        // The row's colour goes to the label when there is no value to carry it. Otherwise the
        // label is in the text colour if bold and subdued if not, and the colour is left to the
        // value.
        label->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;")
                                 .arg(css(row.value.isEmpty() && row.colour.isValid() ? row.colour : row.bold ? text : subdued)));
        // The label takes the spare width and wraps, which keeps the amounts against the trailing
        // edge.
        holder->addWidget(label, 1);
        if (!row.value.isEmpty()) {
            auto* value = new QLabel(row.value, card);
            value->setObjectName(QStringLiteral("reportValue"));
            QFont valueFont(mono);
            valueFont.setPointSizeF(_paper ? 11.5 : 12.5);
            valueFont.setBold(row.bold);
            value->setFont(valueFont);
            alignAlongLayout(value, Qt::AlignTrailing | Qt::AlignVCenter);
            // An invalid colour means that the row asked for none.
            value->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;")
                                     .arg(css(row.colour.isValid() ? row.colour : text)));
            holder->addWidget(value);
        }
        column->addLayout(holder);
    }
    _column->addWidget(card);
}
