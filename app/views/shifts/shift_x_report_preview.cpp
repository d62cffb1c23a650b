/*
 * Draws a running shift's figures as a paper ticket and prints them on request. The constructor
 * copies the shift and the report, writes the rows from the shift's totals, and adds the fiscal
 * part only when the report is not empty; the print button follows the same condition. _print
 * hands the stored copies to the shift dialog's documents, and the answer closes the preview and
 * becomes a notice on that dialog.
 */
#include "views/shifts/shift_x_report_preview.h"

#include <algorithm>

#include <QDateTime>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/hardware/shift_report_documents.h"
#include "core/hardware/shift_report_figures.h"
#include "providers/settings_provider.h"
#include "views/shifts/shift_dialog.h"
#include "views/shifts/shift_fiscal_report_body.h"
#include "views/shifts/shift_receipt_rows.h"
#include "views/widgets/held_enter_guard.h"

namespace F = ShiftReportFigures;
namespace R = ShiftReceiptRows;

namespace {

PosDialogShell::Options previewOptions()
{
    PosDialogShell::Options options;
    options.title = QStringLiteral("Aperçu Ticket : RAPPORT X");
    options.iconName = QStringLiteral("visibility");
    options.preferredWidth = 480;
    // The footer brings its own close button, so the shell's is left out.
    options.showCloseButton = false;
    return options;
}

} // namespace

ShiftXReportPreview::ShiftXReportPreview(ShiftDialog& dialog, const Shift& shift, const QVariantMap& report, QWidget* parent)
    : PosDialogShell(previewOptions(), parent)
    , _dialog(dialog)
    , _shift(shift)
    , _report(report)
{
    setObjectName(QStringLiteral("xReportPreview"));
    // The paper is white whatever the theme, so its ink is fixed too: the light text of a dark
    // theme would vanish on it.
    const QColor ink(0x1F, 0x23, 0x28);
    const QColor grey(0x6B, 0x72, 0x80);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* paper = new QWidget(scroll);
    paper->setObjectName(QStringLiteral("xReportPaper"));
    // Without this the widget would not paint the white Window colour set below.
    paper->setAutoFillBackground(true);
    QPalette palette = paper->palette();
    palette.setColor(QPalette::Window, Qt::white);
    paper->setPalette(palette);
    auto* column = new QVBoxLayout(paper);
    column->setContentsMargins(18, 14, 18, 14);
    column->setSpacing(4);
    scroll->setWidget(paper);

    const QString company = dialog.settings() ? dialog.settings()->companyName().trimmed() : QString();
    R::centred(column, company, true, 16, ink);
    R::centred(column, QStringLiteral("RAPPORT X (LECTURE INTERMÉDIAIRE)"), true, 15, ink);
    R::centred(column, QStringLiteral("*** SANS CLÔTURE DE SESSION ***"), false, 11, grey);
    R::rule(column, grey);
    const QString format = QStringLiteral("dd/MM/yyyy HH:mm");
    // Read once, while the preview is built; it does not move on while the ticket stays open.
    R::add(column, QStringLiteral("Date/Heure : "), QDateTime::currentDateTime().toString(format), false, {}, ink);
    R::add(column, QStringLiteral("Caissier   : "), shift.cashier_name, false, {}, ink);
    R::add(column, QStringLiteral("Ouverture  : "), shift.start_time.toString(format), false, {}, ink);
    R::rule(column, grey);
    R::add(column, QStringLiteral("Fond initial :"), dialog.money(shift.starting_cash), false, {}, ink);
    R::add(column, QStringLiteral("Ventes Espèces :"), dialog.money(shift.total_cash_sales), false, {}, ink);
    R::add(column, QStringLiteral("Ventes Carte/TPE :"), dialog.money(shift.total_card_sales), false, {}, ink);
    // Card refunds get a row only when there are some. The minus is text put before the formatted
    // amount.
    if (F::isPresent(shift.total_card_refunds))
        R::add(column, QStringLiteral("Remb. Carte/TPE :"), QStringLiteral("-") + dialog.money(shift.total_card_refunds), false, {}, ink);
    for (const auto& [name, value] : F::otherTenders(shift))
        if (F::isPresent(value))
            R::add(column, QString::fromUtf8(name) + QStringLiteral(" :"), dialog.money(value), false, {}, ink);
    // Cash in and cash out keep their rows even without an amount, unlike the refunds and the
    // other tenders; the minus is dropped then, so that no negative zero appears.
    R::add(column, QStringLiteral("Entrées d'espèces (+):"), QStringLiteral("+") + dialog.money(shift.cash_in), false, {}, ink);
    R::add(column, QStringLiteral("Sorties d'espèces (-):"), (F::isPresent(shift.cash_out) ? QStringLiteral("-") : QString()) + dialog.money(shift.cash_out),
           false, {}, ink);
    R::rule(column, grey);
    R::add(column, QStringLiteral("TOTAL VENTES :"), dialog.money(F::totalSales(shift)), true, {}, ink,
           QStringLiteral("xTotalSales"));
    R::add(column, QStringLiteral("ESPÈCES ATTENDUES :"), dialog.money(F::expectedCash(shift)), true, {}, ink,
           QStringLiteral("xExpectedCash"));
    R::rule(column, grey);
    if (!report.isEmpty()) {
        column->addWidget(new ShiftFiscalReportBody(shift, report, true, true, dialog.currencySymbol(), paper));
    } else {
        // The session's report could not be read: printed, its tickets, averages, refunds and VAT
        // would come out as zeros (and "Sans TVA") read from nothing.
        auto* unavailable = new QLabel(QStringLiteral("Synthèse fiscale indisponible : le rapport de la session n'a pas pu être lu. "
                                                      "Réessayez dans un instant."),
            paper);
        unavailable->setObjectName(QStringLiteral("xReportUnavailable"));
        unavailable->setWordWrap(true);
        unavailable->setStyleSheet(QStringLiteral("color: #C62828; font-weight: 700;"));
        column->addWidget(unavailable);
    }
    // Takes up the spare height, so that a short ticket keeps its rows together at the top.
    column->addStretch(1);
    setBody(scroll);

    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    auto* close = new QPushButton(QStringLiteral("Fermer"), footer);
    close->setObjectName(QStringLiteral("xPreviewClose"));
    close->setMinimumHeight(48);
    _printButton = new QPushButton(QStringLiteral("Imprimer Ticket"), footer);
    _printButton->setObjectName(QStringLiteral("xPreviewPrint"));
    _printButton->setMinimumHeight(48);
    _printButton->setDefault(true);
    // This is what keeps an empty report from the printer: _print itself does not check it.
    _printButton->setEnabled(!report.isEmpty());
    row->addWidget(close, 1);
    row->addWidget(_printButton, 1);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(_printButton, &QPushButton::clicked, this, &ShiftXReportPreview::_print);
    setFooter(footer);
    R::addCloseAction(this);
    HeldEnterGuard::install(this);
    // Under a parent 500 px high the minimum is 500, not 620, so the preview is not forced to be
    // taller than its parent.
    setMinimumHeight(std::min(620, parent ? parent->height() : 620));
}

void ShiftXReportPreview::_print()
{
    // Disabled before the job starts, so a second click cannot print a second ticket. It is not
    // enabled again, because the answer closes the preview.
    _printButton->setEnabled(false);
    // The answer comes later, when either dialog may already be gone; the guarded pointers then
    // read as null.
    QPointer<ShiftXReportPreview> self(this);
    QPointer<ShiftDialog> dialog(&_dialog);
    // The context is the application and not the preview: with the preview as context, closing and
    // deleting it early would drop the continuation, and the cashier would never see the result.
    _dialog.documents().printXReport(_shift, _report).then(qApp, [self, dialog](const PrinterResult& result) {
        if (self)
            self->reject();
        // The notice needs the shift dialog on screen; when it is closed or hidden, the result is
        // not shown.
        if (!dialog || !dialog->isVisible())
            return;
        if (result.success)
            dialog->showNotice(QStringLiteral("Rapport X imprimé avec succès !"), ShiftDialog::Notice::success);
        else
            dialog->showNotice(QStringLiteral("Erreur imprimante : ") + result.errorMessage.value_or(QString()),
                               ShiftDialog::Notice::error);
    });
}
