/*
 * Builds the view afresh from the panel's state: _report for the figures, _lanes for the till
 * selector, _preset and _stationFilter for the chosen controls, _printing for the print button. A
 * choice stores its field, redraws, then asks for new data through refreshAll(). Printing and
 * exporting work on the _report already held and do nothing while it is empty. Displayed amounts
 * are read by amountOf() and rounded to cents by money(), which keeps text and colours in
 * agreement.
 */
#include "views/management/multi_register_panel.h"

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <cmath>

#include "config/app_theme.h"
#include "core/hardware/printer_service.h"
#include "core/services/export_file.h"
#include "utils/rounding.h"
#include "providers/settings_provider.h"
#include "views/management/analytics_look.h"
#include "views/management/consolidated_z_csv.h"
#include "views/management/multi_register_cards.h"
#include "views/management/multi_site_look.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/shifts/shift_fitted_label.h"
#include "views/widgets/cart_panel_support.h"

// The "Rapport Z Global Magasin" sub-view: its period and till controls, the store figures, the
// table of the tills, and the print and the CSV file of the report last loaded.

namespace {

// A missing key or a value that is no number counts as 0, so an empty report still draws a full
// set of cards.
double amountOf(const QVariantMap& map, const QString& key)
{
    bool ok = false;
    const double value = map.value(key).toDouble(&ok);
    return ok ? value : 0.0;
}

// Whole cents: the sums of a report carry binary leftovers, and the gap's colour must agree
// with the amount shown beside it.
qint64 centsOf(double amount)
{
    // llround has no defined result for NaN or infinity, so these are stopped here and count as
    // zero cents.
    if (!std::isfinite(amount))
        return 0;
    // The multiplication can itself leave a fraction, so llround makes the final whole number: 0.1
    // + 0.2 ends as 30, not 30.000000000000004.
    return std::llround(Rounding::cents(amount) * 100.0);
}

// A difference within five centimes is no difference for the drawer count.
bool isGap(double difference)
{
    // Compares whole cents, in both directions: 0.05 and -0.05 give 5 and are no gap, 0.06 gives 6
    // and is one. A gap of 0.03 is therefore still displayed, but in green.
    return std::llabs(centsOf(difference)) > 5;
}

// A nothing left by the sums reads "0,00", never "-0,00" taken for a shortage.
QString money(double amount)
{
    // A non-finite amount goes straight to the formatter; through centsOf() it would read as an
    // ordinary zero.
    if (!std::isfinite(amount))
        return AppTheme::formatCurrency(amount);
    // Going through an integer drops the sign of a tiny negative: -0.004 becomes 0 cents, and 0 /
    // 100.0 is a positive zero.
    return AppTheme::formatCurrency(double(centsOf(amount)) / 100.0);
}

// Accepts refunds stored with either sign: 12.50 and -12.50 both show one leading minus. The sign
// is decided on whole cents, so an amount that rounds to zero carries none.
QString refundsText(double refunds)
{
    const QString text = money(std::fabs(refunds));
    return centsOf(refunds) != 0 ? u'-' + text : text;
}

} // namespace

QString MultiRegisterSupervisionPanel::presetLabel(ZDatePreset preset)
{
    // The month case leaves the switch for the final return, so the function returns on every
    // path. A preset added to the enum without its own case would also read as the month.
    switch (preset) {
    case ZDatePreset::today: return QStringLiteral("Aujourd'hui");
    case ZDatePreset::yesterday: return QStringLiteral("Hier");
    case ZDatePreset::last7Days: return QStringLiteral("7 jours");
    case ZDatePreset::thisMonth: break;
    }
    return QStringLiteral("Ce mois");
}

// Both bounds belong to the period, and the upper one is the last whole second of its day. The
// date comes from the caller's now, so one call never mixes two days around midnight.
std::pair<QDateTime, QDateTime> MultiRegisterSupervisionPanel::resolveDateRange(ZDatePreset preset, const QDateTime& now)
{
    // Calendar days rather than 86,400-second steps, so that a change of the clock (summer time)
    // never moves a bound into another day.
    const QDate today = now.date();
    const QTime endOfDay(23, 59, 59);
    switch (preset) {
    case ZDatePreset::today: return {QDateTime(today, QTime(0, 0)), QDateTime(today, endOfDay)};
    case ZDatePreset::yesterday: return {QDateTime(today.addDays(-1), QTime(0, 0)), QDateTime(today.addDays(-1), endOfDay)};
    // Six days back plus today makes seven: on the 10th the range starts on the 4th at 00:00.
    case ZDatePreset::last7Days: return {QDateTime(today.addDays(-6), QTime(0, 0)), QDateTime(today, endOfDay)};
    case ZDatePreset::thisMonth: break;
    }
    // Starts on the first of the current month and stops today, not at the month's end. On the 1st
    // it equals the range of today.
    return {QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0)), QDateTime(today, endOfDay)};
}

void MultiRegisterSupervisionPanel::choosePreset(ZDatePreset preset)
{
    // Stored before redraw(), because buildZGlobalView() compares each chip with _preset to mark
    // the chosen one.
    _preset = preset;
    redraw();
    refreshAll();
}

void MultiRegisterSupervisionPanel::chooseStation(const std::optional<QString>& stationCode)
{
    // An empty optional means all tills. As with the preset, the field must be set before the
    // redraw, which reads it to select the entry.
    _stationFilter = stationCode;
    redraw();
    refreshAll();
}

QWidget* MultiRegisterSupervisionPanel::buildZGlobalView(QWidget* parent)
{
    auto* view = new QWidget(parent);
    view->setObjectName(QStringLiteral("zGlobalView"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 4, 0);
    column->setSpacing(14);

    // Tool bar: the periods and the till on the left, the file and the print on the right;
    // narrow, the groups go one under the other.
    auto* tools = new QGridLayout();
    tools->setSpacing(8);
    auto* left = new QGridLayout();
    left->setSpacing(8);
    const QList<ZDatePreset> presets {ZDatePreset::today, ZDatePreset::yesterday, ZDatePreset::last7Days, ZDatePreset::thisMonth};
    // Four chips fill one row, or two rows of two when compact. The till selector's cell further
    // down depends on these counts.
    const int chipsPerRow = _compact ? 2 : 4;
    for (int i = 0; i < presets.size(); ++i) {
        const ZDatePreset p = presets[i];
        QPushButton* chip = MultiSiteLook::chip(presetLabel(p), p == _preset, AppTheme::accentBlueOf(view), view);
        chip->setObjectName(QStringLiteral("zPresetChip_%1").arg(i));
        // p is captured by value: it is local to one turn of the loop, while the click comes long
        // after.
        connect(chip, &QPushButton::clicked, this, [this, p] { choosePreset(p); });
        left->addWidget(chip, i / chipsPerRow, i % chipsPerRow);
    }
    auto* station = new QComboBox(view);
    station->setObjectName(QStringLiteral("zStationSelector"));
    station->setMinimumHeight(44);
    station->setMinimumWidth(170);
    station->setStyleSheet(QStringLiteral("QComboBox { background: %1; color: %2; border: 1px solid %3; border-radius: 10px; padding: 4px 12px; "
                                          "font-weight: 600; } QComboBox:focus { border: 2px solid %4; } QComboBox::drop-down { border: none; width: 28px; }")
                               .arg(AnalyticsLook::css(AppTheme::cardOf(view)), AnalyticsLook::css(AppTheme::textOf(view)),
                                    AnalyticsLook::css(AppTheme::borderOf(view)), AnalyticsLook::css(AppTheme::accentBlueOf(view))));
    // The invalid QVariant marks this entry as "no filter"; the handler below tells it apart from
    // a till by isValid().
    station->addItem(QStringLiteral("Toutes les caisses"), QVariant());
    // The tills come from _lanes, not from the report shown, so the selector does not depend on
    // which tills the report contains.
    for (const QVariant& entry : std::as_const(_lanes)) {
        const QString code = entry.toMap().value(QStringLiteral("station_code")).toString();
        // Entries without a code cannot be filtered on and are left out, as are codes already
        // listed. An entry that is not a map gives an empty code and is dropped the same way.
        if (!code.isEmpty() && station->findData(code) < 0)
            station->addItem(QStringLiteral("Poste ") + code, code);
    }
    // A till that has left the list shows the hint while the report stays filtered on it.
    const int current = _stationFilter ? station->findData(*_stationFilter) : 0;
    station->setCurrentIndex(std::max(0, current));
    // activated fires only on a choice by the user, not on setCurrentIndex(). A signal that also
    // followed changes made by code could start a reload from a mere redraw.
    connect(station, &QComboBox::activated, this, [this, station](int index) {
        const QVariant code = station->itemData(index);
        chooseStation(code.isValid() ? std::optional<QString>(code.toString()) : std::nullopt);
    });
    // Compact, the selector takes row 2 across both chip columns; otherwise it is the fifth cell
    // of the chips' row.
    left->addWidget(station, _compact ? 2 : 0, _compact ? 0 : 4, 1, _compact ? 2 : 1);

    auto* right = new QHBoxLayout();
    right->setSpacing(8);
    auto* exportButton = new QPushButton(QStringLiteral("Exporter CSV"), view);
    exportButton->setObjectName(QStringLiteral("zglobal_export_csv_btn"));
    exportButton->setIcon(glyphIcon(QStringLiteral("download"), AppTheme::textOf(view), 18));
    CartViews::styleButton(exportButton, AppTheme::cardOf(view), AppTheme::textOf(view), 44, AppTheme::borderOf(view), true);
    connect(exportButton, &QPushButton::clicked, this, &MultiRegisterSupervisionPanel::exportZGlobalCsv);
    right->addWidget(exportButton);
    auto* printButton = new QPushButton(QStringLiteral("Imprimer Z Global (80mm)"), view);
    printButton->setObjectName(QStringLiteral("zglobal_print_btn"));
    printButton->setIcon(glyphIcon(QStringLiteral("print"), Qt::white, 18));
    CartViews::styleButton(printButton, AppTheme::primaryGreenOf(view), Qt::white, 44, std::nullopt, true);
    // The button is built disabled during a print; printZGlobal() redraws at the start and at the
    // end so that this line is evaluated again.
    printButton->setEnabled(!_printing);
    connect(printButton, &QPushButton::clicked, this, &MultiRegisterSupervisionPanel::printZGlobal);
    right->addWidget(printButton);
    // Measured on the panel, since the new view has no final size yet. The width is read once per
    // build.
    const bool stacked = width() < 1100;
    if (_compact)
        tools->addLayout(left, 0, 0);
    else
        tools->addLayout(left, 0, 0, Qt::AlignLeft);
    if (stacked) {
        // The stretch takes the spare width, so the two buttons stay together at the left of their
        // own row.
        right->addStretch(1);
        tools->addLayout(right, 1, 0);
    } else {
        tools->addLayout(right, 0, 1, Qt::AlignRight | Qt::AlignTop);
        // Column 0 takes all spare width, which pushes the buttons to the right edge.
        tools->setColumnStretch(0, 1);
    }
    column->addLayout(tools);

    const QColor green = AppTheme::primaryGreenOf(view);
    const QColor red = AppTheme::accentRedOf(view);
    const double difference = amountOf(_report, QStringLiteral("difference"));
    auto* kpis = new QGridLayout();
    kpis->setSpacing(12);
    const QList<QWidget*> cards {
        MultiRegisterCards::kpiCard(AppTheme::accentBlueOf(view), QStringLiteral("payments"), QStringLiteral("CA Net TTC Global"),
                                    money(amountOf(_report, QStringLiteral("net_ttc"))), QStringLiteral("zKpiNet"), view),
        MultiRegisterCards::kpiCard(green, QStringLiteral("account_balance_wallet"), QStringLiteral("Total Espèces"),
                                    money(amountOf(_report, QStringLiteral("cash_total"))), QStringLiteral("zKpiCash"), view),
        MultiRegisterCards::kpiCard(AppTheme::accentBlueOf(view), QStringLiteral("credit_card"), QStringLiteral("Total Carte / TPE"),
                                    money(amountOf(_report, QStringLiteral("card_total"))), QStringLiteral("zKpiCard"), view),
        MultiRegisterCards::kpiCard(AppTheme::accentOrangeOf(view), QStringLiteral("assignment_return"), QStringLiteral("Avoirs / Retours"),
                                    refundsText(amountOf(_report, QStringLiteral("refunds_ttc"))), QStringLiteral("zKpiRefunds"), view),
        MultiRegisterCards::kpiCard(AppTheme::accentBlueOf(view), QStringLiteral("point_of_sale"), QStringLiteral("Attendu Tiroirs"),
                                    money(amountOf(_report, QStringLiteral("expected_cash"))), QStringLiteral("zKpiExpected"), view),
        MultiRegisterCards::kpiCard(isGap(difference) ? red : green, QStringLiteral("warning"), QStringLiteral("Écart Global Tiroirs"),
                                    money(difference), QStringLiteral("zKpiDifference"), view),
    };
    // Each card is allowed 192 pixels after 40 for margins, between one and six per line. A panel
    // 900 wide gives 860 / 192 = 4; one below 200 is counted as 200, gives 0 and is raised to 1,
    // which also keeps the next division from being by zero.
    const int perLine = std::clamp((std::max(width(), 200) - 40) / 192, 1, 6);
    // Both divisions round up. With six cards and perLine 4, lines is 9 / 4 = 2 and each is 7 / 2
    // = 3; with perLine 2, they are 3 and 2.
    const int lines = (int(cards.size()) + perLine - 1) / perLine;
    const int each = (int(cards.size()) + lines - 1) / lines; // balanced lines: 3 + 3 rather than 5 + 1
    for (int i = 0; i < cards.size(); ++i)
        kpis->addWidget(cards[i], i / each, i % each);
    column->addLayout(kpis);

    QVBoxLayout* frameColumn = nullptr;
    QFrame* frame = MultiSiteLook::card(view, &frameColumn, AppTheme::borderOf(view), 1.0, 12);
    frame->setObjectName(QStringLiteral("zLanesFrame"));
    // The same filter as the CSV file, so the table and the export list the same tills in the same
    // order.
    const QList<QVariantMap> lanes = ConsolidatedZCsv::lanesOf(_report);
    if (lanes.isEmpty()) {
        QLabel* empty = AnalyticsLook::emptySentence(QStringLiteral("Aucune vente ni shift enregistré sur cette période."), frame);
        empty->setObjectName(QStringLiteral("zLanesEmpty"));
        frameColumn->addWidget(empty);
    } else {
        auto* sideways = new QScrollArea(frame);
        sideways->setFrameShape(QFrame::NoFrame);
        // The table follows the viewport's width but does not shrink below its minimum of 900;
        // under that, the horizontal bar appears.
        sideways->setWidgetResizable(true);
        // With no vertical bar here, the area must be tall enough for every row; the minimum
        // height set after the loop sees to that.
        sideways->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        sideways->viewport()->setAutoFillBackground(false);
        sideways->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
        sideways->viewport()->setStyleSheet(QStringLiteral("background: transparent;"));
        auto* table = new QWidget(sideways);
        table->setAutoFillBackground(false);
        table->setObjectName(QStringLiteral("zLanesTable"));
        table->setMinimumWidth(900);
        auto* grid = new QGridLayout(table);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(12);
        grid->setVerticalSpacing(8);
        const QStringList headers {QStringLiteral("Poste"), QStringLiteral("Tickets"), QStringLiteral("Avoirs"), QStringLiteral("Espèces"),
                                   QStringLiteral("Carte TPE"), QStringLiteral("Autres"), QStringLiteral("CA Net TTC"), QStringLiteral("Attendu Tiroir"),
                                   QStringLiteral("Écart")};
        const Qt::Alignment rightAlign = Qt::AlignRight | Qt::AlignVCenter;
        for (int c = 0; c < headers.size(); ++c) {
            grid->addWidget(AnalyticsLook::columnHeader(headers[c], c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : rightAlign, table), 0, c);
            grid->setColumnStretch(c, c == 0 ? 3 : 2);
            grid->setColumnMinimumWidth(c, c == 0 ? 200 : 70);
        }
        AnalyticsLook::addRule(grid, 1, headers.size(), table);
        const QColor text = AppTheme::textOf(view);
        // Row 0 holds the headers and row 1 the rule, so the tills start at row 2.
        int row = 2;
        for (const QVariantMap& lane : lanes) {
            const QString code = lane.value(QStringLiteral("station_code")).toString();
            const QString prefix = QStringLiteral("zLane_") + code + u'_';
            // Captures row by reference and so writes to the current line; row may only advance
            // once all nine cells are placed. The object name joins the till's code and the column
            // key, as in zLane_<code>_cash.
            const auto put = [&](int c, QWidget* cell, const QString& key) {
                cell->setObjectName(prefix + key);
                grid->addWidget(cell, row, c);
            };
            const auto laneMoney = [&](const QString& key) { return money(amountOf(lane, key)); };
            // Gathers the means of payment that have no column of their own. A key absent from the
            // lane adds 0, and the sum is rounded only once, by money().
            double others = 0;
            for (const char* key : {"credit_total", "check_total", "transfer_total", "mobile_pay_total", "meal_voucher_total", "voucher_total"})
                others += amountOf(lane, QString::fromLatin1(key));
            const double gap = amountOf(lane, QStringLiteral("difference"));
            put(0, AnalyticsLook::figure(code + QStringLiteral(" · ") + lane.value(QStringLiteral("station_name")).toString(), text, true,
                                         Qt::AlignLeft | Qt::AlignVCenter, table),
                QStringLiteral("name"));
            put(1, AnalyticsLook::figure(QString::number(lane.value(QStringLiteral("tickets_count")).toLongLong()), text, false, rightAlign, table),
                QStringLiteral("tickets"));
            put(2, AnalyticsLook::figure(QString::number(lane.value(QStringLiteral("refunds_count")).toLongLong()), text, false, rightAlign, table),
                QStringLiteral("refunds"));
            put(3, AnalyticsLook::figure(laneMoney(QStringLiteral("cash_total")), text, false, rightAlign, table), QStringLiteral("cash"));
            put(4, AnalyticsLook::figure(laneMoney(QStringLiteral("card_total")), text, false, rightAlign, table), QStringLiteral("card"));
            put(5, AnalyticsLook::figure(money(others), text, false, rightAlign, table), QStringLiteral("others"));
            QWidget* net = AnalyticsLook::figure(laneMoney(QStringLiteral("net_ttc")), text, true, rightAlign, table, 14);
            put(6, net, QStringLiteral("net"));
            put(7, AnalyticsLook::figure(laneMoney(QStringLiteral("expected_cash")), text, false, rightAlign, table), QStringLiteral("expected"));
            QWidget* gapCell = AnalyticsLook::figure(money(gap), isGap(gap) ? red : green, true, rightAlign, table);
            // Publishes the colour as a property, by the same test as the figure's own colour; the
            // two must change together.
            gapCell->setProperty("accent", (isGap(gap) ? red : green).name());
            put(8, gapCell, QStringLiteral("difference"));
            ++row;
        }
        sideways->setWidget(table);
        // Forces the layout to be computed now, so that the size hint read next accounts for the
        // rows just added.
        grid->activate();
        // Room for the whole table plus the horizontal bar, so that the bar does not cover the
        // last till when it appears.
        sideways->setMinimumHeight(table->sizeHint().height() + sideways->horizontalScrollBar()->sizeHint().height() + 10);
        frameColumn->addWidget(sideways);
    }
    column->addWidget(frame);
    column->addStretch(1);
    return view;
}

void MultiRegisterSupervisionPanel::printZGlobal()
{
    // A second call during a print is ignored, and so is one without a report; neither emits
    // printFinished.
    if (_printing || _report.isEmpty())
        return;
    // Set before redraw(), which is what shows the button as disabled.
    _printing = true;
    redraw();
    CartViews::playClick(this);
    // Has no parent, so it outlives the panel if that closes during the print; it deletes itself
    // in the handler.
    auto* watcher = new QFutureWatcher<PrinterResult>();
    QPointer<MultiRegisterSupervisionPanel> self(this);
    // The flag is shared by a copy of the pointer, so it can still be read when the panel is gone.
    std::shared_ptr<bool> alive = _alive;
    // The watcher, not the panel, is the context object: the handler runs even after the panel's
    // end, and deleteLater() is reached in every case.
    connect(watcher, &QFutureWatcher<PrinterResult>::finished, watcher, [watcher, self, alive] {
        watcher->deleteLater();
        // Nothing of the panel may be touched before this test; past it, self is used without
        // further checks.
        if (!*alive || !self)
            return;
        const PrinterResult result = watcher->result();
        // Cleared before the redraw, or the button would be rebuilt disabled and stay so.
        self->_printing = false;
        self->redraw();
        if (result.success)
            CartViews::showNotice(self, QStringLiteral("Rapport Z Global Magasin envoyé à l'imprimante."), CartViews::NoticeTone::success);
        else
            CartViews::showNotice(self, result.errorMessage.value_or(QString()).trimmed().isEmpty() ? QStringLiteral("Erreur impression Z Global.")
                                                                                                  : *result.errorMessage,
                                  CartViews::NoticeTone::error, 3500);
        // Emitted after success and failure alike; the outcome itself is told only by the notice.
        emit self->printFinished();
    });
    // The future is set after the connection, so that a print that ends at once still reaches the
    // handler.
    watcher->setFuture(PrinterService::instance().printConsolidatedZReport(_report));
}

void MultiRegisterSupervisionPanel::exportZGlobalCsv()
{
    // Leaves without a notice and without exportFinished, unlike a failed export.
    if (_report.isEmpty())
        return;
    try {
        const SettingsProvider* s = settings();
        // Without a settings provider the amount titles carry "DH".
        const QString text = ConsolidatedZCsv::build(_report, s ? s->currencySymbol() : QStringLiteral("DH"));
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // An absent folder is thrown as well, so it ends in the same notice and signal as a failed
        // write.
        if (folder.isEmpty() || !QDir().mkpath(folder))
            throw std::runtime_error("dossier Documents introuvable");
        const QString path = QDir(folder).filePath(ConsolidatedZCsv::fileName(QDateTime::currentDateTime()));
        // The bytes must be UTF-8, to match the byte-order mark that build() puts first.
        ExportFile::writeAtomically(path, text.toUtf8());
        CartViews::showNotice(this, QStringLiteral("Export Z Global enregistré : ") + QDir::toNativeSeparators(path), CartViews::NoticeTone::success, 3500);
        emit exportFinished(path);
    } catch (const std::exception& error) {
        CartViews::showNotice(this, QStringLiteral("Erreur export CSV : ") + QString::fromUtf8(error.what()), CartViews::NoticeTone::error, 3500);
        // An empty path tells listeners that the export failed; a successful one carries the full
        // path.
        emit exportFinished(QString());
    }
}
