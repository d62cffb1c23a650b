/*
 * Shows the figures of one shift in a read-only dialog and can print its Z ticket again. The
 * constructor writes the money rows in the order that leads from the opening float, through sales
 * and cash movements, to the expected and the counted cash, and then the difference. _reprint
 * makes the ticket from the same stored shift and report, leaves the printing to ShiftDialog and
 * shows the outcome over this dialog. Whether the shift is historical changes the title, the
 * accent and one caption, but no figure.
 */
#include "views/shifts/shift_z_report_dialog.h"

#include <algorithm>

#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/hardware/printer_service.h"
#include "core/hardware/shift_report_documents.h"
#include "core/hardware/shift_report_figures.h"
#include "views/shifts/shift_dialog.h"
#include "views/shifts/shift_fiscal_report_body.h"
#include "views/shifts/shift_receipt_rows.h"

namespace F = ShiftReportFigures;
namespace R = ShiftReceiptRows;

namespace {

PosDialogShell::Options zOptions(bool isHistorical, QWidget* parent)
{
    PosDialogShell::Options options;
    options.title = isHistorical ? QStringLiteral("Détail Clôture Historique (Rapport Z)")
                                 : QStringLiteral("Session de Caisse Clôturée (Rapport Z)");
    // The options are built before the dialog itself, so the theme's colours are read from the
    // parent.
    options.accent = isHistorical ? AppTheme::accentBlueOf(parent) : AppTheme::primaryGreenOf(parent);
    options.iconName = QStringLiteral("verified");
    options.preferredWidth = 580;
    options.showCloseButton = false;
    return options;
}

// There is no ShiftDialog at hand to format amounts, as the X preview has, so they go straight
// through AppTheme.
QString money(double amount)
{
    return AppTheme::formatCurrency(amount);
}

} // namespace

ShiftZReportDialog::ShiftZReportDialog(const Shift& shift, const QVariantMap& report, bool isHistorical, QWidget* parent)
    : PosDialogShell(zOptions(isHistorical, parent), parent)
    , _shift(shift)
    , _report(report)
{
    setObjectName(QStringLiteral("zReportDialog"));
    const QString format = QStringLiteral("dd/MM/yyyy HH:mm");
    const double difference = F::discrepancy(shift);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(4);
    scroll->setWidget(content);

    R::add(column, QStringLiteral("Caissier :"), shift.cashier_name);
    R::add(column, QStringLiteral("Ouverture :"), shift.start_time.toString(format));
    // A shift that has no valid end time yet shows the present moment as its closing time.
    R::add(column, QStringLiteral("Clôture :"), (shift.end_time.isValid() ? shift.end_time : QDateTime::currentDateTime()).toString(format));
    R::rule(column, AppTheme::borderOf(this));
    R::add(column, QStringLiteral("Fond initial :"), money(shift.starting_cash));
    R::add(column, QStringLiteral("Ventes Espèces :"), money(shift.total_cash_sales), false, {}, {}, QStringLiteral("zCashSales"));
    R::add(column, QStringLiteral("Ventes Carte / TPE :"), money(shift.total_card_sales));
    // Shown only when there are refunds, and in red; the minus is text put before the formatted
    // amount.
    if (F::isPresent(shift.total_card_refunds))
        R::add(column, QStringLiteral("Remb. Carte / TPE :"), QStringLiteral("-") + money(shift.total_card_refunds), false,
               AppTheme::accentRedOf(this));
    // Tenders without an amount get no row, so a shift paid in cash and by card alone stays short.
    for (const auto& [name, value] : F::otherTenders(shift))
        if (F::isPresent(value))
            R::add(column, QStringLiteral("Ventes ") + QString::fromUtf8(name) + QStringLiteral(" :"), money(value));
    R::add(column, QStringLiteral("Total Ventes :"), money(F::totalSales(shift)), true, {}, {}, QStringLiteral("zTotalSales"));
    // Without them the float and the cash sales would not add up to the expected cash below
    // (after the sales' total, which they are no part of).
    if (F::isPresent(shift.cash_in))
        R::add(column, QStringLiteral("Entrées d'espèces (+):"), QStringLiteral("+") + money(shift.cash_in), false, {}, {},
               QStringLiteral("zCashIn"));
    if (F::isPresent(shift.cash_out))
        R::add(column, QStringLiteral("Sorties d'espèces (-):"), QStringLiteral("-") + money(shift.cash_out), false, {}, {},
               QStringLiteral("zCashOut"));
    R::add(column, QStringLiteral("Espèces théoriques :"), money(F::expectedCash(shift)), false, {}, {},
           QStringLiteral("zExpectedCash"));
    // A shift without a counted amount shows 0 here.
    R::add(column, QStringLiteral("Espèces comptées :"), money(shift.actual_cash.value_or(0)), true, {}, {},
           QStringLiteral("zCountedCash"));
    R::rule(column, AppTheme::borderOf(this));
    // A zero difference is green, a negative one red and a positive one blue. The sign is added
    // only from zero upwards: 5 and 0 get a plus, while a negative amount is left as the formatter
    // writes it.
    const QColor differenceColour = difference == 0 ? AppTheme::primaryGreenOf(this)
                                    : difference < 0 ? AppTheme::accentRedOf(this)
                                                     : AppTheme::accentBlueOf(this);
    R::add(column, QStringLiteral("Écart de caisse :"), (difference >= 0 ? QStringLiteral("+") : QString()) + money(difference),
           true, differenceColour, {}, QStringLiteral("zDifference"));
    // Without a report the fiscal part is left out with no message; the rows above come from the
    // shift and still stand.
    if (!report.isEmpty()) {
        column->addSpacing(8);
        column->addWidget(new ShiftFiscalReportBody(shift, report, false, false, std::nullopt, content));
    }
    column->addStretch(1);
    setBody(scroll);

    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    auto* reprint = new QPushButton(QStringLiteral("Réimprimer Rapport Z"), footer);
    reprint->setObjectName(QStringLiteral("zReprintButton"));
    reprint->setMinimumHeight(48);
    auto* done = new QPushButton(isHistorical ? QStringLiteral("FERMER") : QStringLiteral("TERMINER"), footer);
    done->setObjectName(QStringLiteral("zDoneButton"));
    done->setMinimumHeight(48);
    // Enter closes the dialog rather than printing another ticket.
    done->setDefault(true);
    done->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; font-weight: bold; border-radius: 8px; }")
                            .arg(AppTheme::primaryGreenOf(this).name()));
    row->addWidget(reprint, 1);
    row->addWidget(done, 1);
    connect(reprint, &QPushButton::clicked, this, &ShiftZReportDialog::_reprint);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    setFooter(footer);
    R::addCloseAction(this);
    // The minimum leaves 32 px free in the parent's window: in one 600 px high it is 568. Without
    // a parent, or in a window of 712 px and more, it is 680.
    setMinimumHeight(std::min(680, parent ? parent->window()->height() - 32 : 680));
}

void ShiftZReportDialog::_reprint()
{
    ShiftReportDocuments documents(PrinterService::instance());
    // The ticket is complete before the printing starts, so the local documents object may end
    // with this method.
    const QByteArray bytes = documents.generateZReportBytes(_shift, _report);
    // The printer may answer after the dialog is closed and deleted; the pointer is null then and
    // no notice is shown.
    QPointer<ShiftZReportDialog> self(this);
    // The copy is queued on a failure even when the dialog is closed before the printer answers.
    ShiftDialog::printZReportAndQueue(bytes, _shift, [self](const std::optional<QString>& error) {
        if (!self)
            return;
        // The callback gets no value on success and the message to show on a failure. The failure
        // notice is given a duration of its own, 8000, while the success one takes the default.
        if (!error)
            ShiftDialog::showNoticeOver(self, QStringLiteral("Rapport Z imprimé avec succès !"), ShiftDialog::Notice::success);
        else
            ShiftDialog::showNoticeOver(self, *error, ShiftDialog::Notice::error, 8000);
    });
}
