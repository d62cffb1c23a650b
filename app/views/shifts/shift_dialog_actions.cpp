/*
 * Drives a cash session through its life: opening with a starting float, closing with a counted
 * amount, and the late count of earlier sessions still waiting for one. A close runs as a chain,
 * in order: permission, check of parked tickets and open tables, closing of the stored shift,
 * report load, drawer, ticket, Z dialog. _state.isClosing is held along that chain to keep out a
 * second close, an opening or a reconciliation. Modal dialogs and callbacks return to the event
 * loop, so the dialog may be hidden or destroyed between two steps and is tested again after them.
 */
#include "views/shifts/shift_dialog.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/database/pos_database.h"
#include "core/database/sales_store.h"
#include "core/database/shifts_store.h"
#include "core/database/reports_store.h"
#include "core/hardware/print_queue_service.h"
#include "core/hardware/printer_service.h"
#include "core/hardware/shift_report_documents.h"
#include "core/hardware/shift_report_figures.h"
#include "providers/auth_provider.h"
#include "providers/settings_provider.h"
#include "providers/shift_provider.h"
#include "utils/iso_date_time.h"
#include "utils/log.h"
#include "utils/rounding.h"
#include "providers/cart_cashier.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/shifts/shift_history_view.h"
#include "views/shifts/shift_receipt_rows.h"
#include "views/shifts/shift_x_report_preview.h"
#include "views/shifts/shift_z_report_dialog.h"
#include "views/widgets/pos_dialog_shell.h"
#include "views/widgets/typed_amount_key.h"

namespace F = ShiftReportFigures;

namespace {

// Taken at the centime the screens and the Z show: a third decimal typed on the numpad would
// make a float and sales that do not add up to the expected cash read beside them.
double readAmount(QString text)
{
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? Rounding::cents(value) : 0.0;
}

// The caller's layout places the button; the parent owns it. Without a colour the default QColor
// is invalid and the button keeps its inherited style, which leaves the coloured one to stand out
// as the confirmation.
QPushButton* footerButton(const QString& text, const QString& name, QWidget* parent, const QColor& colour = QColor())
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setMinimumHeight(48);
    if (colour.isValid())
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; font-weight: bold; border-radius: 8px; }")
                                  .arg(colour.name()));
    return button;
}

} // namespace

// ----- opening -------------------------------------------------------------------------------------

void ShiftDialog::openShiftFromView()
{
    // One opening per dialog: a second stored shift would send the first to its blind count.
    // Nor while a Z close runs: its report is still being read and printed.
    if (_state.isOpening || _state.isClosing || !_shifts)
        return;
    // Set before the store is called and cleared again only on failure, so the user can retry.
    // After a success it stays set, since the dialog is then dismissed.
    _state.isOpening = true;
    const QString name = _state.cashierName;
    const double startingCash = readAmount(_state.startCash);
    try {
        _shifts->openShift(name, startingCash);
    } catch (const std::exception& error) {
        _state.isOpening = false;
        kWarning("ShiftDialog") << "Shift opening error:" << error.what();
        showNotice(QStringLiteral("Ouverture de la caisse impossible : ") + QString::fromUtf8(error.what()), Notice::error);
        return;
    }
    if (CartCashier* cashier = cart())
        cashier->setCashierName(name);
    // The notice has to outlive this dialog, so it goes on the window underneath. With no parent
    // the pointer is null and showNoticeOver does nothing.
    QWidget* under = parentWidget() ? parentWidget()->window() : nullptr;
    // The qualified call runs QDialog's own done directly, without virtual dispatch. The result is
    // Rejected although the opening succeeded, so a caller cannot read success from the result
    // code.
    QDialog::done(QDialog::Rejected);
    showNoticeOver(under, QStringLiteral("Session de caisse ouverte avec succès. Prêt pour les encaissements !"),
                   Notice::success);
}

// ----- closing ---------------------------------------------------------------------------------

bool ShiftDialog::_confirmPreClose(int parkedCount, qint64 openTablesCount, double openTablesTotal)
{
    // Asks whether to close despite unfinished sales and returns true only on the confirm button's
    // accept. The summary gives both counts even when one is zero, while the detail lines appear
    // for counts of at least 1: with 2 parked tickets and 0 tables, the summary is followed by the
    // parked line alone.
    PosDialogShell::Options options;
    options.title = QStringLiteral("Contrôle avant Clôture Z");
    options.iconName = QStringLiteral("table_restaurant");
    options.accent = AppTheme::accentOrangeOf(this);
    options.preferredWidth = 520;
    options.showCloseButton = false;
    PosDialogShell warning(options, this);
    warning.setObjectName(QStringLiteral("preCloseWarning"));
    auto* body = new QWidget(&warning);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(18, 14, 18, 14);
    auto* summary = new QLabel(QString::number(parkedCount) + QStringLiteral(" ticket(s) en attente / ")
                                   + QString::number(openTablesCount)
                                   + QStringLiteral(" table(s) ouverte(s) — Clôturer quand même ?"),
                               body);
    summary->setObjectName(QStringLiteral("preCloseSummary"));
    summary->setWordWrap(true);
    QFont bold = summary->font();
    bold.setBold(true);
    summary->setFont(bold);
    column->addWidget(summary);
    if (parkedCount >= 1) {
        auto* line = new QLabel(QStringLiteral("⏸ ") + QString::number(parkedCount)
                                    + QStringLiteral(" ticket(s) mis en attente non encaissé(s)."), body);
        line->setObjectName(QStringLiteral("preCloseParked"));
        column->addWidget(line);
    }
    if (openTablesCount >= 1) {
        auto* line = new QLabel(QString::number(openTablesCount) + QStringLiteral(" table(s) encore ouverte(s) (")
                                    + money(openTablesTotal) + QStringLiteral(" non encaissés)."), body);
        line->setObjectName(QStringLiteral("preCloseTables"));
        column->addWidget(line);
    }
    warning.setBody(body);
    auto* footer = new QWidget(&warning);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    QPushButton* cancel = footerButton(QStringLiteral("Annuler"), QStringLiteral("preCloseCancel"), footer);
    QPushButton* go = footerButton(QStringLiteral("Clôturer quand même"), QStringLiteral("preCloseConfirm"), footer,
                                   AppTheme::accentRedOf(this));
    row->addWidget(cancel, 1);
    row->addWidget(go, 1);
    connect(cancel, &QPushButton::clicked, &warning, &QDialog::reject);
    connect(go, &QPushButton::clicked, &warning, &QDialog::accept);
    warning.setFooter(footer);
    // Enter falls on the cancelling button, so a stray key press does not confirm a final close.
    cancel->setDefault(true);
    // exec runs a nested event loop, during which this ShiftDialog may be destroyed. The caller
    // must test its own guard before touching a member after this returns.
    return warning.exec() == QDialog::Accepted;
}

// Starts the close. countedCash is passed by value through the whole chain, so later changes to
// the typed text do not alter the amount being closed. Once the flag is set, each exit that still
// has a living dialog goes either through _abandonClose, which releases the flag, or on to
// _closeAfterControl.
void ShiftDialog::handleCloseShift(double countedCash)
{
    if (_state.isClosing || !_shifts)
        return;
    // Presses while the right and the control are asked for are ignored by this flag.
    _state.isClosing = true;
    // Becomes null if the dialog is destroyed while the permission prompt is up.
    QPointer<ShiftDialog> self(this);
    const bool granted = SupervisorAuthDialog::ensurePermission(this, QStringLiteral("Clôture de Caisse (Rapport Z)"),
        QStringLiteral("Autorisation requise pour clôturer définitivement la session de caisse."),
        QStringLiteral("closeZReport")).has_value();
    // This test comes before the next one because isVisible and _abandonClose both need a living
    // object.
    if (!self)
        return;
    if (!granted || !isVisible())
        return _abandonClose();
    refreshBodies();

    const std::optional<Shift> open = _shifts->activeShift();
    // With no active shift there is nothing to check, so closeShift is asked directly; if it
    // returns nothing, the attempt is abandoned there.
    if (!open)
        return _closeAfterControl(countedCash);
    int parked = 0;
    try {
        // Without a database the count is 0 and the check goes on with the tables alone. A failed
        // read is different: it stops the close, since unpaid tickets could otherwise go
        // unnoticed.
        parked = int(_database ? _database->sales().getParkedOrders().size() : 0);
    } catch (const std::exception& error) {
        kWarning("ShiftDialog") << "Pre-close control error:" << error.what();
        showNotice(QStringLiteral("Contrôle avant clôture impossible : ") + QString::fromUtf8(error.what())
                       + QStringLiteral(". La session reste ouverte."),
                   Notice::error);
        return _abandonClose();
    }
    // The open tables come from the shift's report, read in the background.
    loadEnrichedShiftReport(*open, [this, parked, countedCash](const ShiftReportRead& read) {
        if (read.error) {
            kWarning("ShiftDialog") << "Pre-close control error:" << *read.error;
            showNotice(QStringLiteral("Contrôle avant clôture impossible : ") + *read.error
                           + QStringLiteral(". La session reste ouverte."),
                       Notice::error);
            return _abandonClose();
        }
        const qint64 tables = F::count(read.report, {"open_tables_count"});
        const double tablesTotal = F::amount(read.report, {"open_tables_total"});
        // Taken before the confirmation opens, because that nested loop can outlive the dialog.
        QPointer<ShiftDialog> guard(this);
        // The prompt is skipped when both counts are zero. With 0 parked tickets and 3 open tables
        // it appears; with 0 and 0 the close continues straight away. On a refusal the flag is
        // released only if the dialog still exists.
        if ((parked > 0 || tables > 0) && !_confirmPreClose(parked, tables, tablesTotal)) {
            if (guard)
                _abandonClose();
            return;
        }
        if (!guard)
            return;
        // The user may have confirmed after the dialog was hidden; the session is then left open.
        if (!isVisible())
            return _abandonClose();
        _closeAfterControl(countedCash);
    });
}

// Ends an attempt and makes the dialog usable again. It undoes nothing in the store: after a
// failed report load it is also called for a shift that is already closed.
void ShiftDialog::_abandonClose()
{
    _state.isClosing = false;
    refreshBodies();
}

// Holds the point of no return. A failure of closeShift leaves the session open and is reported as
// such; whatever fails after it is reported without presenting the session as open.
void ShiftDialog::_closeAfterControl(double countedCash)
{
    std::optional<Shift> closed;
    try {
        closed = _shifts->closeShift(countedCash);
    } catch (const std::exception& error) {
        kWarning("ShiftDialog") << "Shift close error:" << error.what();
        showNotice(QStringLiteral("La clôture a échoué : ") + QString::fromUtf8(error.what())
                       + QStringLiteral(". La session reste ouverte."),
                   Notice::error);
        return _abandonClose();
    }
    // An empty result means that no shift was closed, so there is no report to load and no ticket
    // to print.
    if (!closed)
        return _abandonClose();
    // Has its own try because the shift is already closed: a counter that cannot be reset gives a
    // warning, and the report and ticket still follow.
    try {
        if (_settings && _settings->resetOrderNumberOnDayClose())
            _settings->resetDailyOrderCounter();
    } catch (const std::exception& error) {
        kWarning("ShiftDialog") << "Order counter reset error:" << error.what();
        showNotice(QStringLiteral("Les compteurs de commandes n'ont pas été remis à zéro : ") + QString::fromUtf8(error.what()),
                   Notice::warning);
    }
    // The shift is closed and sealed: from here on only its report, the drawer and the ticket
    // remain, and the dialog stays until they have returned.
    const Shift shift = *closed;
    // The lambda holds its own copy of the shift, since the local one is gone by the time a
    // background read returns.
    loadEnrichedShiftReport(shift, [this, shift](const ShiftReportRead& read) {
        // Without a report, the drawer and the printer are both skipped. The flag is released, and
        // the message sends the user to the history for a reprint.
        if (read.error) {
            kWarning("ShiftDialog") << "Z report load error:" << *read.error;
            showNotice(QStringLiteral("Session clôturée, mais le rapport Z n'a pas pu être préparé : ") + *read.error
                           + QStringLiteral(". Réimprimez-le depuis l'historique."),
                       Notice::error);
            return _abandonClose();
        }
        _printAndFinishClose(shift, read.report);
    });
}

void ShiftDialog::_printAndFinishClose(const Shift& shift, const QVariantMap& zReport)
{
    QPointer<ShiftDialog> self(this);
    // The print choice and the ticket bytes are fixed before the drawer is opened, so the
    // continuations need neither _state nor _documents, which belong to a dialog that may be gone.
    const bool print = _state.printZReport;
    const QByteArray bytes = print ? _documents->generateZReportBytes(shift, zReport) : QByteArray();
    // The continuations run on the application, so that a failed Z print is kept in the queue
    // even when the dialog, or the window under it, has gone meanwhile.
    QPointer<QWidget> rootGuard(parentWidget() ? parentWidget()->window() : nullptr);
    // The drawer's result is deliberately unnamed and unused: a drawer that does not open holds
    // back neither the ticket nor the end of the close. The ticket is sent after the drawer
    // request has completed.
    PrinterService::instance().openCashDrawer().then(qApp, [self, rootGuard, shift, zReport, print, bytes](const PrinterResult&) {
        if (!print) {
            if (self)
                self->_finishClose(shift, zReport, std::nullopt);
            return;
        }
        // Called whether or not the dialog survives, since sending and queueing do not depend on
        // it. If it has gone, a print error is shown on the window underneath when that one still
        // exists, and a success passes silently.
        printZReportAndQueue(bytes, shift, [self, rootGuard, shift, zReport](const std::optional<QString>& error) {
            if (self)
                self->_finishClose(shift, zReport, error);
            else if (error && rootGuard)
                showNoticeOver(rootGuard, *error, Notice::error, 8000);
        });
    });
}

// Last step of a completed close. printError is empty both when the ticket was printed and when no
// printing was asked for, so the two cases end alike.
void ShiftDialog::_finishClose(const Shift& closed, const QVariantMap& report, const std::optional<QString>& printError)
{
    _state.isClosing = false;
    QWidget* root = parentWidget() ? parentWidget()->window() : nullptr;
    // If the user has already left the dialog, no Z dialog is pushed in front of them; just a
    // print error is still shown.
    if (!isVisible()) {
        if (printError)
            showNoticeOver(root, *printError, Notice::error, 8000);
        return;
    }
    // This dialog is dismissed before the Z dialog opens, which is why the latter is parented to
    // the window underneath and not to this one.
    QDialog::done(QDialog::Rejected);
    QDialog* z = showZReportClosureDialog(root, closed, report, false);
    // Placed over the Z dialog just opened, where the user is looking, and not on the window
    // behind it.
    if (printError)
        showNoticeOver(z ? static_cast<QWidget*>(z) : root, *printError, Notice::error, 8000);
}

// The second line is added only when the bytes really reached the queue, so the user is not told
// of a stored copy that does not exist.
QString ShiftDialog::printErrorText(const QString& error, bool queued)
{
    QString text = QStringLiteral("Erreur imprimante : ") + error;
    if (queued)
        text += QStringLiteral("\nLe rapport Z est gardé dans la file des impressions en échec.");
    return text;
}

// Sends the bytes and calls done once the printer has answered: with nothing on success, with a
// message for the user on failure. Queue exceptions are caught and logged here, so they do not
// keep done from being called.
void ShiftDialog::printZReportAndQueue(const QByteArray& bytes, const Shift& shift,
                                       std::function<void(const std::optional<QString>&)> done)
{
    PrinterService::instance().sendBytesToPrinter(bytes).then(qApp, [bytes, shift, done](const PrinterResult& result) {
        // One Z report waits in the queue at most: each failed reprint queued another copy, and
        // they all came out once the printer was back.
        const QString ref = QStringLiteral("Z-") + shift.id;
        PrintQueueService& queue = PrintQueueService::instance();
        if (result.success) {
            try {
                // The report is now on paper, so copies left by earlier failed prints of the same
                // shift are dropped; otherwise they would be printed again later.
                queue.discardOtherJobsOf(QStringLiteral("zreport"), ref);
            } catch (const std::exception& queueError) {
                kWarning("ShiftDialog") << "queued Z report not dropped:" << queueError.what();
            }
            done(std::nullopt);
            return;
        }
        const QString error = result.errorMessage.value_or(QStringLiteral("Erreur impression"));
        bool queued = false;
        try {
            // The new copy is stored before the older ones are dropped, so a failed enqueue leaves
            // an earlier copy in place. The flag is set between the two calls: if only the
            // clean-up fails, the message still says that the report is kept.
            const PrintJob job = queue.enqueueFailedJob(bytes, QStringLiteral("zreport"), error, ref, QString());
            queued = true;
            queue.discardOtherJobsOf(QStringLiteral("zreport"), ref, job.id);
        } catch (const std::exception& queueError) {
            kWarning("ShiftDialog") << (queued ? "older queued Z report not dropped:" : "Z report could not be queued:") << queueError.what();
        }
        done(printErrorText(error, queued));
    });
}

// ----- pending blind counts ----------------------------------------------------------------------

void ShiftDialog::showReconcilePendingShiftDialog(const Shift& pending)
{
    // Not while a close runs: its end closes this dialog, and with it the count's dialogs,
    // which live on the stack under it.
    if (!_shifts || _state.isClosing)
        return;
    // Counting an earlier session asks for the same "closeZReport" right as a normal close. The
    // pointer covers both modal loops below, the permission prompt and the count.
    QPointer<ShiftDialog> self(this);
    const bool granted = SupervisorAuthDialog::ensurePermission(this, QStringLiteral("RÉCONCILIATION SESSION ANTÉRIEURE"),
        QStringLiteral("Saisissez le comptage réel en espèces pour clôturer la session du ")
            + pending.start_time.toString(QStringLiteral("dd/MM/yyyy HH:mm")) + QStringLiteral(" (") + pending.cashier_name
            + QStringLiteral(")."),
        QStringLiteral("closeZReport")).has_value();
    if (!self || !granted || !isVisible())
        return;

    PosDialogShell::Options options;
    options.title = QStringLiteral("Comptage Réel — Session en Attente");
    options.iconName = QStringLiteral("payments");
    options.subtitle = QStringLiteral("Session ouverte le ") + pending.start_time.toString(QStringLiteral("dd/MM/yyyy 'à' HH:mm"))
                       + QStringLiteral(" par ") + pending.cashier_name + QStringLiteral(".");
    options.accent = AppTheme::accentOrangeOf(this);
    options.showCloseButton = false;
    PosDialogShell counting(options, this);
    counting.setObjectName(QStringLiteral("reconcileDialog"));
    auto* body = new QWidget(&counting);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(18, 14, 18, 14);
    auto* label = new QLabel(QStringLiteral("Montant espèces réellement compté (") + currencySymbol() + QStringLiteral(") *"), body);
    column->addWidget(label);
    auto* field = new QLineEdit(body);
    field->setObjectName(QStringLiteral("reconcileAmountField"));
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    field->setMinimumHeight(48);
    QFont big = field->font();
    big.setPixelSize(22);
    field->setFont(big);
    label->setBuddy(field);
    column->addWidget(field);
    counting.setBody(body);
    auto* footer = new QWidget(&counting);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    QPushButton* cancel = footerButton(QStringLiteral("Annuler"), QStringLiteral("reconcileCancelButton"), footer);
    QPushButton* validate = footerButton(QStringLiteral("Valider le comptage"), QStringLiteral("reconcileValidateButton"),
                                         footer, AppTheme::primaryGreenOf(this));
    row->addWidget(cancel, 1);
    row->addWidget(validate, 1);
    // Left to the dialog, its first button would be the default one, drawn filled as the
    // confirmation is: "Annuler" could not be told from "Valider le comptage".
    cancel->setAutoDefault(false);
    validate->setDefault(true);
    // Stays empty until a valid amount is entered, and is tested together with the dialog's result
    // after exec.
    std::optional<double> amount;
    // Shared by the button and the Enter key. Text that is empty, unreadable or negative leaves
    // the dialog open for correction; 0 is accepted, as a drawer may be empty.
    auto tryValidate = [&] {
        // Typed on any keyboard layout: Arabic digits ("١٢٥") count as theirs, as in the other
        // amounts of this dialog.
        QString text;
        for (const QChar c : field->text().trimmed()) {
            const QString key = typedAmountKey(QString(c));
            // A character that is no amount key is kept as typed, so the conversion fails on it:
            // dropping the letter from "12a" would quietly record 12.
            text += key.isEmpty() ? QString(c) : key;
        }
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (ok && std::isfinite(value) && value >= 0) {
            // At the centime the notice and the Z read, as the count of a close.
            amount = Rounding::cents(value);
            counting.accept();
        }
    };
    connect(cancel, &QPushButton::clicked, &counting, &QDialog::reject);
    connect(validate, &QPushButton::clicked, &counting, tryValidate);
    connect(field, &QLineEdit::returnPressed, &counting, tryValidate);
    counting.setFooter(footer);
    field->setFocus();
    // Nothing is stored on a cancel, nor when the dialog was destroyed or hidden while the count
    // was open.
    if (counting.exec() != QDialog::Accepted || !amount || !self || !isVisible())
        return;

    std::optional<Shift> closed;
    try {
        closed = _shifts->reconcilePendingShift(pending.id, *amount);
    } catch (const std::exception& error) {
        kWarning("ShiftDialog") << "Reconciliation error:" << error.what();
        showNotice(QStringLiteral("Comptage non enregistré : ") + QString::fromUtf8(error.what()), Notice::error);
        return;
    }
    if (!closed || !self || !isVisible())
        return;
    resetHistory();
    const double difference = F::discrepancy(*closed);
    // A gap of zero or more gets an explicit "+"; a negative one is left to the sign of the
    // formatted amount.
    showNotice(QStringLiteral("Session clôturée : écart ") + (difference >= 0 ? QStringLiteral("+") : QString()) + money(difference),
               Notice::success);
    refreshBodies();
}

// ----- history, X preview and Z report -----------------------------------------------------------

void ShiftDialog::showHistoricalShiftsModal()
{
    PosDialogShell::Options options;
    options.title = QStringLiteral("Historique des Clôtures Z");
    options.iconName = QStringLiteral("schedule");
    options.preferredWidth = 680;
    options.maximumHeight = 560;
    options.showCloseButton = false;
    // Allocated on the heap and deleted on close, because open returns at once, unlike the exec
    // used for the dialogs built on the stack.
    auto* modal = new PosDialogShell(options, this);
    modal->setObjectName(QStringLiteral("shiftHistoryModal"));
    modal->setAttribute(Qt::WA_DeleteOnClose);
    auto* view = new ShiftHistoryView(*this, true, modal);
    modal->setBody(view);
    _modalHistory = view;
    view->refresh();
    ShiftReceiptRows::addCloseAction(modal);
    // Follows a low parent but does not exceed the 560 maximum set above: a dialog 480 high gives
    // 480, one 900 high gives 560.
    modal->setMinimumHeight(std::min(560, height()));
    modal->open();
}

void ShiftDialog::showXReportPreview(const Shift& shift, const QVariantMap& report)
{
    // Shown with open, so control returns to the caller while the preview is up; it deletes itself
    // when closed.
    auto* preview = new ShiftXReportPreview(*this, shift, report, this);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->open();
}

// The returned pointer is for immediate use, such as placing a notice over the dialog. The caller
// must not delete it or keep it unguarded, since the dialog deletes itself on close.
QDialog* ShiftDialog::showZReportClosureDialog(QWidget* window, const Shift& shift, const QVariantMap& report, bool isHistorical)
{
    auto* dialog = new ShiftZReportDialog(shift, report, isHistorical, window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}
