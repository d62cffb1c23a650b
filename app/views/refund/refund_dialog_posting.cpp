// Validating a return: the permission, the posting, the receipt or the voucher card, and the
// close with the refund ticket. A failure keeps the dialog open on the same selection.

#include "views/refund/refund_dialog.h"

#include <QPointer>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/pos_database.h"
#include "utils/log.h"
#include "utils/money.h"
#include "core/hardware/printer_service.h"
#include "providers/catalog_provider.h"
#include "providers/settings_provider.h"
#include "providers/shift_provider.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/refund/refund_dialog_state.h"
#include "views/refund/refund_posting.h"
#include "views/refund/refund_voucher_card.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

// Works in a fixed order: local checks, permission, comparison with what was approved, posting,
// reload, receipt or voucher, close. An exit before the posting succeeds leaves the dialog open
// with its selection.
void RefundDialog::confirmRefund()
{
    // A second validation during a posting is dropped, which keeps one selection from being posted
    // twice.
    if (_state->isProcessing())
        return;
    // The total and the mode are captured before the permission request; they are shown to the
    // supervisor and compared again afterwards.
    const double total = _state->totalRefundAmount();
    const bool exchange = _state->isExchangeMode();
    // A ticket whose lines are all at zero also ends here, for example one already given back in
    // full.
    if (!_state->selectedOrder() || total <= 0) {
        showNotice(this, QStringLiteral("Veuillez sélectionner au moins un article à retourner."), NoticeTone::warning, 4000);
        return;
    }
    if (exchange && _state->replacementItems().isEmpty()) {
        showNotice(this, QStringLiteral("Sélectionnez au moins un article de remplacement pour l'échange."), NoticeTone::warning, 4000);
        return;
    }
    // The posting rules can veto the selection with their own text; an empty optional means no
    // objection.
    if (const std::optional<QString> refusal = RefundPosting::refusal(*_state)) {
        showNotice(this, *refusal, NoticeTone::warning, 5000);
        return;
    }
    const double replacement = _state->totalReplacementAmount();
    // What the supervisor is asked to approve; a scan or a search during the PIN may load
    // another ticket or change the lines, and that is not what was approved.
    _searchDebounce.stop();
    // The id is copied because the order in the state may be replaced while the permission dialog
    // is open.
    const QString approvedTicketId = _state->selectedOrder()->id;
    QPointer<RefundDialog> self(this);
    // Both branches ask for the same permission, refundOrder; only the title and the amounts in
    // the text differ. An empty answer means it was not granted.
    const bool granted = (exchange ? SupervisorAuthDialog::ensurePermission(this, QStringLiteral("VALIDATION ÉCHANGE DIRECT"),
                                         QStringLiteral("Autorisation requise pour valider un échange direct (Retour ") + AppTheme::formatCurrency(total)
                                             + QStringLiteral(" → Remplacement ") + AppTheme::formatCurrency(replacement) + QStringLiteral(")."),
                                         QStringLiteral("refundOrder"))
                                   : SupervisorAuthDialog::ensurePermission(this, QStringLiteral("VALIDATION RETOUR & AVOIR"),
                                         QStringLiteral("Autorisation requise pour valider un retour d'articles ou émettre un avoir (")
                                             + AppTheme::formatCurrency(total) + QStringLiteral(")."),
                                         QStringLiteral("refundOrder")))
                             .has_value();
    if (!self || !granted)
        return;
    // The ticket id is compared as well as the amounts because two tickets can have equal totals.
    // If 30.00 was approved and another checked line makes it 45.00, nothing is posted and the
    // operator must validate again. The null test comes first, so the id is read only when a
    // ticket is loaded.
    if (!_state->selectedOrder() || _state->selectedOrder()->id != approvedTicketId || _state->isExchangeMode() != exchange
        || !Money::same(_state->totalRefundAmount(), total) || !Money::same(_state->totalReplacementAmount(), replacement)) {
        showNotice(this, QStringLiteral("Le retour a changé pendant l'autorisation : vérifiez-le et validez à nouveau."), NoticeTone::warning, 5000);
        return;
    }

    // From here until the flag is lowered, handleScan() ignores scans and confirmRefund() refuses
    // to start again.
    _state->setProcessing(true);
    RootHolders* h = holders();
    RefundPosting::Services services;
    services.database = &database();
    // Without holders the mesh and ERP pointers are null and both flags are false, so the posting
    // gets just the database and the operator's name.
    services.mesh = h ? &h->mesh() : nullptr;
    services.erp = h ? &h->erp() : nullptr;
    services.secondaryPos = isSecondaryPos();
    services.syncViaMaster = h && !h->settings().shouldPushSalesDirectlyToDolibarr();
    services.operatorName = operatorName();
    // The ticket, reason, receipt lines and restock answer are copied before posting. The receipt
    // and the closing message use them later, when the state may no longer hold the same
    // selection.
    const SaleOrder ticket = *_state->selectedOrder();
    const QString reason = _state->returnReason();
    const QVariantList receiptLines = RefundPosting::build(*_state).receiptLines;
    const bool restocked = _state->anySelectedRestocked();

    RefundPosting::Outcome outcome;
    try {
        // An exception means an error notice with the selection kept. The dialog may also be gone
        // when the call ends, so self is tested on both paths before a member is used.
        outcome = RefundPosting::post(*_state, services);
    } catch (const std::exception& e) {
        if (!self)
            return;
        playError(this);
        showNotice(this, QStringLiteral("Erreur retour: ") + QString::fromUtf8(e.what()), NoticeTone::error, 5000);
        _state->setProcessing(false);
        return;
    }
    if (!self)
        return;
    // The master's refusal goes to the banner, which stays until the error is cleared, rather than
    // to a timed notice. Processing is lowered so that the operator can correct the return and try
    // again.
    if (outcome.masterRefusal) {
        _state->setErrorMessage(*outcome.masterRefusal);
        _state->setProcessing(false);
        return;
    }

    // Only the holders already built show figures that are now stale. The refund is stored from
    // here: a failed reload must not leave the dialog stuck on it, or have it taken again.
    try {
        if (h && h->hasCatalog())
            (void)h->catalog().loadCatalog(true);
        if (h && h->hasShift())
            h->shift().loadActiveShift();
    } catch (const std::exception& e) {
        kWarning("RefundDialog") << "figures not reloaded after the refund:" << e.what();
    }

    const QString who = services.operatorName;
    // Without a voucher the receipt is printed at once; with one, printing is left to the card's
    // callback, which adds the code and expiry. The refund is already stored, so the printer's
    // answer does not change what follows.
    if (!outcome.voucher)
        (void)PrinterService::instance().printRefundReceipt(who, ticket, exchange ? QStringLiteral("Échange direct : ") + reason : reason, receiptLines, total);
    playSuccess(this);
    if (outcome.voucher) {
        const StoreVoucher voucher = *outcome.voucher;
        // The callback captures copies, so printing from the card does not depend on the dialog's
        // state.
        RefundVoucherCard card(voucher, [who, ticket, receiptLines, voucher] {
            (void)PrinterService::instance().printRefundReceipt(who, ticket,
                QStringLiteral("BON D'AVOIR ") + voucher.code + QStringLiteral(" (Exp. ") + RefundVoucherCard::expiryText(voucher) + QLatin1Char(')'),
                receiptLines, voucher.original_amount);
        }, this);
        card.exec();
        if (!self)
            return;
    }

    // The order of the tests matters: follow-up failures hide the success texts, and an exchange
    // with a voucher must be tested before either case alone.
    QString message;
    if (!outcome.followUpFailures.isEmpty())
        message = QStringLiteral("Retour ") + outcome.refund.localRef + QStringLiteral(" enregistré. Attention : ") + outcome.followUpFailures.join(QStringLiteral(" ; "));
    else if (exchange && outcome.voucher)
        message = QStringLiteral("Échange direct validé ! Bon d'avoir ") + outcome.voucher->code + QStringLiteral(" (")
            + AppTheme::formatCurrency(outcome.voucher->original_amount) + QStringLiteral(") émis.");
    else if (exchange)
        message = QStringLiteral("Échange direct validé avec succès (stocks mis à jour) !");
    else if (outcome.voucher)
        message = QStringLiteral("Bon d'avoir ") + outcome.voucher->code + QStringLiteral(" émis (") + AppTheme::formatCurrency(outcome.voucher->original_amount)
            + QStringLiteral(") !");
    else if (restocked)
        message = QStringLiteral("Avoir ") + outcome.refund.localRef + QStringLiteral(" validé avec succès (") + AppTheme::formatCurrency(total)
            + QStringLiteral(" — stock mis à jour) !");
    else
        message = QStringLiteral("Avoir ") + outcome.refund.localRef + QStringLiteral(" validé ! Article(s) conservé(s) HORS STOCK pour suivi SAV Fournisseur.");
    // Stored before accept(), so that code reacting to the close can already read refundTicket().
    _refundTicket = outcome.refund;
    _state->setProcessing(false);
    // The dialog is closing, so the notice is shown over its parent when it has one. A warning
    // about follow-up failures stays 8 seconds instead of 4.
    QWidget* over = parentWidget();
    accept();
    if (outcome.followUpFailures.isEmpty())
        showNotice(over ? over : this, message, NoticeTone::success, 4000);
    else
        showNotice(over ? over : this, message, NoticeTone::warning, 8000);
}
