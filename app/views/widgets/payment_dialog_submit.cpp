// The checkout's submission: validation of the tender, the Moroccan cash rules and the credit
// limit with their supervisor overrides, the card terminal, the sale write, and what follows a
// written sale.

#include "views/widgets/payment_dialog.h"

#include <algorithm>
#include <exception>

#include <QEventLoop>
#include <QPointer>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/pos_database.h"
#include "core/database/people_store.h"
#include "core/database/sales_store.h"
#include "core/database/sale_exceptions.h"
#include "core/hardware/customer_display_service.h"
#include "core/hardware/hospitality_tokens.h"
#include "core/hardware/print_queue_service.h"
#include "core/hardware/printer_service.h"
#include "core/database/audit_log_options.h"
#include "core/services/sound_service.h"
#include "providers/auth_provider.h"
#include "providers/cart_provider.h"
#include "providers/catalog_provider.h"
#include "providers/restaurant_provider.h"
#include "providers/settings_provider.h"
#include "providers/shift_provider.h"
#include "utils/log.h"
#include "utils/money.h"
#include "utils/rounding.h"
#include "views/auth/lock_screen_dialog.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/shifts/shift_dialog.h"
#include "views/widgets/payment/checkout_capture.h"
#include "views/widgets/payment/checkout_notice_dialog.h"
#include "views/widgets/payment/checkout_tender.h"
#include "views/widgets/payment/payment_notice.h"
#include "views/widgets/payment/unrecorded_card_approval.h"
#include "views/widgets/payment/receipt_preview_dialog.h"
#include "views/widgets/payment/tpe_wait_dialog.h"
#include "core/utils/future_wait.h"

namespace {

// The one place the master's voucher check is kept. A static local is built on the first call and
// lives until the program ends, so the setter and every PaymentDialog share the same function
// object through the returned reference.
std::function<MasterVoucherAnswer(const QString&)>& masterVoucherValidator()
{
    // Empty until setMasterVoucherValidator is called. Calling an empty std::function throws,
    // which is why checkStoreVoucher tests it before use.
    static std::function<MasterVoucherAnswer(const QString&)> validator;
    return validator;
}

// Writes a quantity for the stock notice. A value within a millionth of a whole number is shown
// without decimals, so 2.9999999 reads "3" rather than a rounding artefact, while 2.5 goes through
// fixedText with two decimals.
QString quantityText(double value)
{
    return std::abs(value - std::round(value)) < 1e-6 ? QString::number(qint64(std::round(value))) : Rounding::fixedText(value, 2);
}

// Treats absent, empty and blank text alike as no value and trims the rest. Callers chain it to
// pick a fallback: an authorization code of two spaces gives way to the transaction reference.
std::optional<QString> nonBlank(const std::optional<QString>& text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text->trimmed();
}

} // namespace


// Replaces the check for every dialog at once, including one already open. Passing an empty
// function removes it, and a secondary till then answers as if it had none.
void PaymentDialog::setMasterVoucherValidator(std::function<MasterVoucherAnswer(const QString&)> validator)
{
    masterVoucherValidator() = std::move(validator);
}

// The cashier's own lookup, as opposed to the one submitCheckout makes: with false, a split
// payment has its voucher part filled in from the result.
void PaymentDialog::lookupStoreVoucher()
{
    checkStoreVoucher(false);
}

// Returns nothing: the outcome is left in _state, as validatedVoucher and voucherError, and
// submitCheckout reads it there. A voucher that is refused may still be stored for display, so a
// filled validatedVoucher does not mean a usable one; isRedeemable tells.
void PaymentDialog::checkStoreVoucher(bool fromSubmission)
{
    // Trimmed and in upper case, the same form submitCheckout gives the typed code before
    // comparing it with the checked voucher's code.
    const QString code = _state.voucherCode.trimmed().toUpper();
    if (code.isEmpty()) {
        _state.update([](PaymentState& s) {
            s.validatedVoucher.reset();
            s.voucherError = QStringLiteral("Veuillez saisir ou scanner un code de bon d'avoir (ex: AVO-XXXXXXXX).");
        });
        return;
    }
    // A lookup already under way keeps its turn; a second one would overwrite its result in the
    // shared state.
    if (_state.isCheckingVoucher)
        return;
    _state.update([](PaymentState& s) {
        s.isCheckingVoucher = true;
        s.voucherError.reset();
    });
    // The dialog may be closed or deleted while the lookup runs, so self and isVisible() are
    // tested before the state is touched again.
    QPointer<PaymentDialog> self(this);
    try {
        std::optional<StoreVoucher> voucher;
        bool fromMaster = false;
        // A secondary till asks the master first, since a voucher's balance is kept there. The
        // local file is consulted below only if the master gave no usable voucher and the refusal
        // branch did not return.
        if (settings().deviceRole() == DeviceRole::secondaryPos) {
            MasterVoucherAnswer answer;
            // The text shown when no validator is installed. With one installed, the whole answer
            // is replaced, this error included.
            answer.error = QStringLiteral("Caisse Principale (Hub) inaccessible pour vérifier le bon.");
            if (masterVoucherValidator())
                answer = masterVoucherValidator()(code);
            if (!self || !isVisible())
                return;
            // Three outcomes: a valid answer carrying a voucher is taken as it is; an answer from
            // a reachable master that is not valid is final; an offline one is final only under
            // strictOfflineVoucherBlock, and otherwise falls through to the local lookup.
            if (answer.valid && answer.voucher) {
                voucher = StoreVoucher::fromMap(*answer.voucher);
                fromMaster = true;
            } else if (!answer.offline || settings().strictOfflineVoucherBlock()) {
                _state.update([&](PaymentState& s) {
                    // The voucher the master refused is kept if it sent one, beside the error, so
                    // the state can describe it although it cannot pay.
                    s.validatedVoucher = answer.voucher ? std::optional<StoreVoucher>(StoreVoucher::fromMap(*answer.voucher)) : std::nullopt;
                    s.isCheckingVoucher = false;
                    s.voucherError = answer.error.value_or(QStringLiteral("Bon d'avoir non valide ou Hub Caisse Principale hors-ligne."));
                });
                return;
            }
        }
        // Reached with fromMaster false on a main till, and on a secondary till whose master is
        // offline with the strict block switched off.
        if (!fromMaster)
            voucher = PosDatabase::instance().sales().getStoreVoucherByCode(code);
        if (!self || !isVisible())
            return;
        if (!voucher) {
            _state.update([&](PaymentState& s) {
                s.validatedVoucher.reset();
                s.isCheckingVoucher = false;
                s.voucherError = QStringLiteral("Aucun bon d'avoir trouvé avec le code « ") + code + QStringLiteral(" ».");
            });
            return;
        }
        if (!voucher->isRedeemable()) {
            // Voided is tested before expired, so a voucher that is both reads as cancelled.
            // Anything else that cannot be redeemed falls to the last message, fully used.
            const QString message = voucher->status == u"voided"                          ? QStringLiteral("Ce bon d'avoir a été annulé.")
                                    : voucher->isExpired() || voucher->status == u"expired" ? QStringLiteral("Ce bon d'avoir est expiré.")
                                                                                              : QStringLiteral("Ce bon d'avoir a déjà été entièrement utilisé.");
            _state.update([&](PaymentState& s) {
                s.validatedVoucher = voucher;
                s.isCheckingVoucher = false;
                s.voucherError = message;
            });
            return;
        }
        SoundService::instance().playBeep();
        // The voucher pays no more than is due: with 150 left on it and 120 to collect, 120 is
        // applied; with 80 left, 80 is applied and the rest must come from another tender.
        const double applied = std::min(voucher->remaining_amount, totalToCollect());
        _state.update([&](PaymentState& s) {
            s.validatedVoucher = voucher;
            s.isCheckingVoucher = false;
            s.voucherError.reset();
            // Within a submission the parts are the ones the cashier is paying with: a part above the
            // balance is refused below rather than rewritten, with the cash turned into change.
            if (s.selectedMethod == PaymentMethodType::split && !fromSubmission)
                s.splitStoreVoucher = PaymentState::twoDecimals(applied);
        });
    } catch (const std::exception& error) {
        if (self && isVisible())
            _state.update([&](PaymentState& s) {
                s.isCheckingVoucher = false;
                s.voucherError = QStringLiteral("Erreur lors de la vérification : ") + QString::fromUtf8(error.what());
            });
    }
}

// Charges the card from the pane, ahead of the submission. The approval and its amount stay in
// _state, where submitCheckout compares them with the card part of the sale and can use them
// instead of charging again.
void PaymentDialog::triggerElectronicTpe(double amount)
{
    // One charge at a time, and none during a submission, which may be talking to the terminal
    // itself. submitCheckout refuses in the same way while tpeInProgress is raised.
    if (_state.tpeInProgress || _state.isSubmitting)
        return;
    _state.update([](PaymentState& s) {
        s.tpeInProgress = true;
        s.tpeStatusMessage = QStringLiteral("En attente du terminal TPE...");
    });
    // The dialog can be deleted before the terminal answers; nothing of it may be touched after
    // the wait until self is tested.
    QPointer<PaymentDialog> self(this);
    const TpeTransactionResult result = waitForFuture(TpeService::instance().processPayment(amount));
    if (!self)
        return;
    _state.update([&](PaymentState& s) {
        s.tpeInProgress = false;
        if (result.approved) {
            s.tpeResult = result;
            // The amount asked for is stored with the approval. If the cashier then changes the
            // split so that the card part is no longer this amount, the mismatch is caught in
            // submitCheckout.
            s.tpeAuthorizedAmount = amount;
            // Only the terminal's own references are kept; none is invented for the sale.
            const std::optional<QString> reference = nonBlank(result.authorizationCode) ? nonBlank(result.authorizationCode)
                                                                                         : nonBlank(result.transactionReference);
            if (reference)
                s.cardAuthCode = *reference;
            s.tpeStatusMessage = reference ? QStringLiteral("Transaction TPE validée ! (Réf: ") + *reference + u')'
                                           : QStringLiteral("Transaction TPE validée !");
        } else {
            s.tpeResult.reset();
            s.tpeAuthorizedAmount.reset();
            s.tpeStatusMessage = QStringLiteral("Erreur TPE : ") + result.errorMessage.value_or(QStringLiteral("Paiement refusé"));
        }
    });
}

// Returns true only if a shift is active at the end. Opening one is left to ShiftDialog, and a
// cashier who closes it without opening a shift gets false, which ends the submission.
bool PaymentDialog::ensureOpenShift()
{
    ShiftProvider& shift = _holders->shift();
    if (shift.hasActiveShift())
        return true;
    QPointer<PaymentDialog> self(this);
    // Turns the shift dialog into a blocking step: the local loop runs until the dialog reports
    // back or is destroyed, whichever comes first.
    QEventLoop loop;
    ShiftDialog* dialog = ShiftDialog::openFor(this, 0, false, [&loop](const QString&) { loop.quit(); });
    // Without this, closing the dialog with no shift opened would leave the loop running and
    // submitCheckout stuck inside it.
    QObject::connect(dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
    if (!self || !isVisible())
        return false;
    // The string given to the callback is ignored; the provider is the judge. If it does not know
    // of a shift yet, it loads the active one before the final answer.
    if (!shift.hasActiveShift())
        shift.loadActiveShift();
    return shift.hasActiveShift();
}

// Two steps, a notice with the figures and then a supervisor's PIN. Every way out without a grant
// gives nullopt, on which submitCheckout stops before anything is charged or written. It only
// asks: the caller journals the grant later.
std::optional<PosUser> PaymentDialog::confirmCreditLimitOverride(const Customer& customer, double newCredit, double projected)
{
    SoundService::instance().playError();
    CheckoutNoticeDialog::Content content;
    content.objectName = QStringLiteral("creditLimitDialog");
    content.title = QStringLiteral("Plafond de crédit dépassé");
    content.iconName = QStringLiteral("gpp_maybe");
    content.accent = AppTheme::accentRedOf(this);
    content.text = QStringLiteral("Cette vente à crédit dépasse le plafond autorisé pour « ") + customer.name + QStringLiteral(" ».");
    content.rows = { { QStringLiteral("Solde crédit actuel"), PaymentUi::money(customer.outstandingBalance), {}, false, false },
                     { QStringLiteral("Nouveau crédit"), u'+' + PaymentUi::money(newCredit), AppTheme::accentOrangeOf(this), false, false },
                     { QStringLiteral("Nouveau solde projeté"), PaymentUi::money(projected), AppTheme::accentRedOf(this), true, true },
                     { QStringLiteral("Plafond autorisé"), PaymentUi::money(customer.creditLimit), {}, true, false } };
    content.note = QStringLiteral("Un code PIN Responsable / Administrateur est requis pour autoriser exceptionnellement ce dépassement.");
    content.cancelText = QStringLiteral("Annuler");
    content.confirmText = QStringLiteral("Autoriser (PIN Responsable)");
    content.confirmColour = PaymentPalette::amber();
    QPointer<PaymentDialog> self(this);
    // The order of the tests matters: ask() blocks while the notice is open, and the dialog may be
    // gone when it returns, so self is tested after it and before isVisible().
    if (!CheckoutNoticeDialog::ask(this, content) || !self || !isVisible())
        return std::nullopt;
    SupervisorAuthDialog pin(AuthProvider::of(this), QStringLiteral("DÉPASSEMENT PLAFOND CRÉDIT"),
                             QStringLiteral("Autoriser le dépassement du plafond crédit de ") + customer.name + QStringLiteral(" : solde projeté ")
                                 + PaymentUi::money(projected) + QStringLiteral(" > plafond ") + PaymentUi::money(customer.creditLimit) + u'.',
                             std::nullopt, this);
    if (pin.exec() != QDialog::Accepted || !self)
        return std::nullopt;
    return pin.authorizedBy();
}

// Same two steps and same contract as the credit override, but for the cash part alone. It is
// asked for any customer, walk-in included, since the rule concerns the amount and not the
// account.
std::optional<PosUser> PaymentDialog::confirmCashLimitOverride(const QString& customerName, double cash)
{
    SoundService::instance().playError();
    CheckoutNoticeDialog::Content content;
    content.objectName = QStringLiteral("cashLimitDialog");
    content.title = QStringLiteral("Plafond espèces >= 20 000 DH (CGI Art. 193 — risque amende 6%)");
    content.iconName = QStringLiteral("gpp_maybe");
    content.accent = AppTheme::accentRedOf(this);
    content.text = QStringLiteral("Tout règlement en espèces égal ou supérieur à 20 000 DH expose l'entreprise à une amende fiscale de 6% "
                                  "(CGI Art. 193). Privilégiez un chèque barré, virement ou carte bancaire.");
    content.rows = { { QStringLiteral("Client"), customerName, {}, false, false },
                     { QStringLiteral("Part Espèces à encaisser"), PaymentUi::money(cash), AppTheme::accentRedOf(this), true, false } };
    content.cancelText = QStringLiteral("Annuler");
    content.confirmText = QStringLiteral("Confirmer (PIN Responsable)");
    content.confirmColour = PaymentPalette::amber();
    QPointer<PaymentDialog> self(this);
    if (!CheckoutNoticeDialog::ask(this, content) || !self || !isVisible())
        return std::nullopt;
    SupervisorAuthDialog pin(AuthProvider::of(this), QStringLiteral("PLAFOND ESPÈCES CGI ART. 193"),
                             QStringLiteral("Confirmer un règlement espèces de ") + PaymentUi::money(cash) + QStringLiteral(" pour ") + customerName
                                 + QStringLiteral(" malgré le seuil CGI Art. 193 (>= 20 000 DH, risque amende 6%)."),
                             std::nullopt, this);
    if (pin.exec() != QDialog::Accepted || !self)
        return std::nullopt;
    return pin.authorizedBy();
}

// A plain notice with no cancel button and no PIN: this refusal has no override, so the answer of
// ask() is not used and the cashier has to change the ticket.
void PaymentDialog::showInsufficientStock(const InsufficientStockException& error)
{
    CheckoutNoticeDialog::Content content;
    content.objectName = QStringLiteral("insufficientStockDialog");
    content.title = QStringLiteral("Stock insuffisant");
    content.iconName = QStringLiteral("inventory_2");
    content.accent = AppTheme::accentRedOf(this);
    content.text = QStringLiteral("Stock insuffisant pour ") + error.label + QStringLiteral(" : ") + quantityText(error.available)
        + QStringLiteral(" disponible (demandé : ") + quantityText(error.requested)
        + QStringLiteral(").\n\nL'encaissement a été bloqué afin d'empêcher un stock négatif.");
    content.confirmText = QStringLiteral("Compris");
    content.confirmColour = PaymentPalette::failure();
    CheckoutNoticeDialog::ask(this, content);
}

// Returns true only once a supervisor's PIN is verified. It sells nothing itself: the caller then
// submits again with allowExpiredLots set, and total serves here only as the amount in the journal
// entry.
bool PaymentDialog::handleExpiredLot(const ExpiredLotException& error, double total)
{
    const QString date = error.expiryDate.toString(QStringLiteral("dd/MM/yyyy"));
    // The lot number may be missing. Its row and the suffix of the texts are then left out, and
    // the journal entry is keyed by the product id instead.
    const std::optional<QString> lot = nonBlank(error.lotNumber);
    CheckoutNoticeDialog::Content content;
    content.objectName = QStringLiteral("expiredLotDialog");
    content.title = QStringLiteral("Lot périmé détecté pour ") + error.label;
    content.iconName = QStringLiteral("event_busy");
    content.accent = AppTheme::accentRedOf(this);
    content.text = QStringLiteral("La vente a été bloquée automatiquement (contrôle FEFO) car le stock disponible provient d'un lot expiré.");
    content.rows.append({ QStringLiteral("Article"), error.label, {}, false, false });
    if (lot)
        content.rows.append({ QStringLiteral("Numéro de lot"), *lot, AppTheme::accentRedOf(this), false, false });
    content.rows.append({ QStringLiteral("Date de péremption"), date, AppTheme::accentRedOf(this), false, false });
    content.note = QStringLiteral("Un code PIN Superviseur est requis pour forcer exceptionnellement cet encaissement.");
    content.cancelText = QStringLiteral("Annuler");
    content.confirmText = QStringLiteral("Forcer (PIN Superviseur)");
    content.confirmColour = PaymentPalette::failure();
    QPointer<PaymentDialog> self(this);
    if (!CheckoutNoticeDialog::ask(this, content) || !self || !isVisible())
        return false;
    const QString lotSuffix = lot ? QStringLiteral(" (Lot ") + *lot + u')' : QString();
    SupervisorAuthDialog pin(AuthProvider::of(this), QStringLiteral("FORÇAGE LOT PÉRIMÉ (FEFO)"),
                             QStringLiteral("Autoriser exceptionnellement la vente d'un lot périmé pour ") + error.label + lotSuffix + u'.', std::nullopt,
                             this);
    // authorizedBy() is checked here as well as the dialog's result, because its name is
    // dereferenced below for the journal.
    if (pin.exec() != QDialog::Accepted || !self || !isVisible() || !pin.authorizedBy())
        return false;
    // The journal names the supervisor whose PIN was verified, never a guess.
    const AuthProvider* auth = AuthProvider::of(this);
    // Two people go into the entry: the user at the till as its author, with the cart's cashier
    // name if nobody is signed in, and the supervisor as authorizedBy.
    const std::optional<PosUser> user = auth ? auth->currentUser() : std::nullopt;
    AuditLogOptions options;
    options.amount = total;
    options.authorizedBy = pin.authorizedBy()->name;
    options.entityType = QStringLiteral("product_lot");
    options.entityId = lot.value_or(QString::number(error.productId));
    options.userRole = user ? user->role : QStringLiteral("cashier");
    _holders->database().recordAudit(QStringLiteral("expired_lot_override"),
                      QStringLiteral("Forçage vente lot périmé pour ") + error.label + lotSuffix + QStringLiteral(", expiré le ") + date,
                      user ? user->name : cart().cashierName(), options);
    return true;
}

// The order is the safeguard: amount, voucher, tender and shift are settled first, the
// supervisor's PINs next, then the card charge, and the sale is written last. Whatever can refuse
// without cost thus comes before the customer's card is debited. A return on the way leaves the
// dialog open for another try.
void PaymentDialog::submitCheckout(bool allowExpiredLots)
{
    // isSubmitting covers a submission in progress and _saleWritten one that has succeeded. The
    // second is needed on its own, because after an expired-lot retry the outer call may lower
    // isSubmitting again.
    if (_state.isSubmitting || _state.tpeInProgress || _saleWritten || !_holders || ticketLeft())
        return;
    QPointer<PaymentDialog> self(this);
    // Raised before anything else and cleared on every way out that leaves the dialog open, so
    // that a second Enter during any wait below is refused.
    _state.update([](PaymentState& s) { s.isSubmitting = true; });
    bool keepRaised = false;
    const auto release = [&] {
        if (self && !keepRaised)
            _state.update([](PaymentState& s) { s.isSubmitting = false; });
    };
    // Runs release on every return and on an exception. It is declared after keepRaised and self,
    // so it is destroyed before them and the references held by release are still valid.
    struct Guard {
        std::function<void()> run;
        ~Guard() { run(); }
    } guard { release };

    SettingsProvider& settings = _holders->settings();
    CartProvider& cart = _holders->cart();
    const PaymentContext ctx = context();
    // The ticket the amount is worked out for: the waits below (a voucher lookup, the PINs, the
    // card terminal) let other stations change or pay it meanwhile.
    const QString ticket = cart.checkoutSnapshot();
    // Points count only if the cashier ticked them and the offer is eligible now; otherwise both
    // the discount and the points are 0.
    const LoyaltyOffer offer = PaymentState::computeLoyaltyOffer(ctx);
    const bool redeem = _state.useLoyaltyPoints && offer.eligible;
    const double loyaltyDiscount = redeem ? offer.discount : 0;
    const double pointsToRedeem = redeem ? offer.points : 0;
    // A discount above the ticket brings the amount to 0, not below: 80 due with a discount of 100
    // leaves 0 to collect.
    const double amountDue = std::clamp(cart.amountDueTtc() - loyaltyDiscount, 0.0, 9999999.0);
    const double tip = settings.enableTips() ? std::clamp(_state.tipAmount, 0.0, 999999.0) : 0.0;
    // The ticket is written at its own rounded total and the tip beside it: what is collected is
    // the two, so that the change given matches the receipt to the centime.
    const double total = Rounding::cents(Rounding::cents(amountDue) + tip);
    const Customer customer = cart.selectedCustomer();
    const bool walkIn = settings.isCustomerPassager(customer.id, customer.name);

    // True when a voucher pays all or part of the sale. Outside this case a code left in the
    // voucher field is ignored and not checked.
    const bool voucherTender = _state.selectedMethod == PaymentMethodType::voucher
        || (_state.selectedMethod == PaymentMethodType::split && _state.splitMode == SplitPaymentMode::multi
            && _state.multiSplitMethods.contains(PaymentMethodType::voucher));
    // A code typed over the one checked is the voucher handed over: it is checked in its turn.
    const QString typedCode = _state.voucherCode.trimmed().toUpper();
    if (voucherTender && _state.validatedVoucher && _state.validatedVoucher->code.trimmed().toUpper() != typedCode)
        _state.update([](PaymentState& s) { s.validatedVoucher.reset(); });
    // This station's own file holds the vouchers it takes, and the secondary tills spend them
    // in it too: one checked a while ago is read again, as it stands now, before it pays. A
    // secondary till's is taken on the master at the checkout, which refuses a spent one.
    const bool checkedHere = settings.deviceRole() != DeviceRole::secondaryPos;
    if (voucherTender && !typedCode.isEmpty() && (!_state.validatedVoucher || checkedHere)) {
        // Copied before the check, which rewrites the state: this is the balance the cashier has
        // seen. It is empty if no voucher was checked, or if the code was changed since and the
        // line above dropped the old one.
        const std::optional<StoreVoucher> shown = _state.validatedVoucher;
        checkStoreVoucher(true);
        if (!self || !isVisible())
            return;
        // The voucher leaves a complement the cashier was not shown: it was checked only now, or
        // spent in part elsewhere since its check. Recorded at once, that complement would stand
        // as cash (or card) nobody collected; the pane now shows it, the cashier confirms again.
        const std::optional<StoreVoucher>& now = _state.validatedVoucher;
        if (_state.selectedMethod == PaymentMethodType::voucher && now && now->isRedeemable()) {
            const double part = Rounding::cents(std::min(total, now->remaining_amount));
            // For a total of 100 and a voucher last shown with 60 left: still 60 now, the
            // complement of 40 was seen and the submission goes on; down to 45, it was not, and
            // the cashier is told to collect 55. A balance that has grown needs no new
            // confirmation.
            const bool seen = shown && shown->isRedeemable() && part >= Rounding::cents(std::min(total, shown->remaining_amount)) - Money::kTolerance;
            if (part < total - Money::kTolerance && !seen) {
                showRefusal(QStringLiteral("Le bon d'avoir ") + now->code + QStringLiteral(" ne couvre que ") + PaymentUi::money(part)
                            + QStringLiteral(" : encaissez le complément de ") + PaymentUi::money(Rounding::cents(total - part))
                            + QStringLiteral(" puis validez à nouveau."));
                return;
            }
        }
    }

    // Computed after the voucher was read again, so that its part rests on the present balance. It
    // fixes how the total is shared between the tenders, and what follows reads those parts and no
    // longer the panes.
    CheckoutTender tender = CheckoutTender::compute(_state, total, walkIn, settings.currencySymbol());
    if (tender.refusal) {
        showRefusal(*tender.refusal);
        return;
    }
    // The card the terminal approved is the card part of this sale or nothing: charging it again,
    // or recording the sale in another tender, would leave the customer's first charge unrecorded.
    if (_state.tenderFixed() && _state.tpeAuthorizedAmount && std::abs(*_state.tpeAuthorizedAmount - tender.cardAmount) >= 0.01) {
        showRefusal(UnrecordedCardApproval::mismatchText(*_state.tpeAuthorizedAmount));
        return;
    }
    // Asked before the PINs and the terminal, so that a cashier who opens no shift has cost nobody
    // a PIN or a card charge.
    if (!ensureOpenShift())
        return;

    const AuthProvider* auth = AuthProvider::of(this);
    const std::optional<PosUser> user = auth ? auth->currentUser() : std::nullopt;
    const QString userName = user ? user->name : cart.cashierName();
    const QString userRole = user ? user->role : QStringLiteral("cashier");
    // The overrides granted are journalled once the sale exists: a declined card, a stock refusal
    // or a retry would otherwise leave a supervisor's grant for a sale never made, or two.
    struct Override {
        // The arguments recordAudit will need, kept until the sale is written; the user's name is
        // the same for all of them and is added there.
        QString action;
        QString details;
        AuditLogOptions options;
    };
    QList<Override> overrides;
    // A walk-in customer is left out: there is no account of theirs to read a balance or a limit
    // from.
    if (tender.creditAmount > Money::kTolerance && !walkIn) {
        // The cart's copy may date from when the customer was chosen, and credit sold elsewhere
        // since would be missed. If the stored record is absent or cannot be read, the check goes
        // on with the cart's copy.
        Customer fresh = customer;
        try {
            if (const std::optional<Customer> stored = PosDatabase::instance().people().getCustomerById(customer.id))
                fresh = *stored;
        } catch (const std::exception& error) {
            kWarning("PaymentDialog") << "customer re-read failed:" << error.what();
        }
        // With 900 outstanding, 200 of new credit and a limit of 1000, the projected balance of
        // 1100 calls for a supervisor. With a limit of 0 the check is not made at all.
        const double projected = fresh.outstandingBalance + tender.creditAmount;
        if (fresh.creditLimit > Money::kTolerance && projected > fresh.creditLimit + Money::kTolerance) {
            const std::optional<PosUser> supervisor = confirmCreditLimitOverride(fresh, tender.creditAmount, projected);
            if (!self || !supervisor)
                return;
            AuditLogOptions options;
            options.amount = tender.creditAmount;
            options.authorizedBy = supervisor->name;
            options.entityType = QStringLiteral("customer");
            options.entityId = QString::number(fresh.id);
            options.userRole = userRole;
            overrides.append({QStringLiteral("credit_limit_override"),
                              QStringLiteral("Dépassement plafond crédit de ") + fresh.name + QStringLiteral(" : solde projeté ")
                                  + PaymentUi::money(projected) + QStringLiteral(" > plafond ") + PaymentUi::money(fresh.creditLimit),
                              options});
        }
    }

    bool cashOverride = false;
    // Half a centime under 20 000, so that an amount which rounds to 20 000.00 is caught despite
    // floating-point error, while 19 999.99 passes. The setting must be on for the question to be
    // asked.
    if (tender.cashAmount > Money::kTolerance && settings.warnOrBlockCashLimit20000() && tender.cashAmount >= 19999.995) {
        const std::optional<PosUser> supervisor = confirmCashLimitOverride(customer.name, tender.cashAmount);
        if (!self || !supervisor)
            return;
        // Passed to the payment metadata below, so that the sale itself carries the override as
        // well as the journal.
        cashOverride = true;
        AuditLogOptions options;
        options.amount = tender.cashAmount;
        options.authorizedBy = supervisor->name;
        options.entityType = QStringLiteral("customer");
        options.entityId = QString::number(customer.id);
        options.userRole = userRole;
        overrides.append({QStringLiteral("cash_limit_override"),
                          QStringLiteral("Règlement espèces de ") + PaymentUi::money(tender.cashAmount) + QStringLiteral(" pour ") + customer.name
                              + QStringLiteral(" malgré le seuil CGI Art. 193"),
                          options});
    }
    // Placed after the cash question, whose answer it takes, and before metaJson() is read for the
    // request and the tender is copied for the follow-ups.
    tender.appendCashAndLoyaltyMeta(cashOverride, settings.trackCashStampDuty025(), loyaltyDiscount, pointsToRedeem);

    // A code typed in the card pane belongs to a card part: left there after the cashier went
    // back to cash, it would print as the card approval of a sale no card paid.
    std::optional<QString> authNumber;
    if (tender.cardAmount > Money::kTolerance) {
        authNumber = nonBlank(_state.cardAuthCode);
        // In manual mode the terminal is not driven from here: the code typed by the cashier, if
        // any, is all the sale records.
        const TpeMode mode = TpeService::instance().getTpeMode();
        if (mode != TpeMode::manual) {
            // An approval held is for this card amount: any other was refused above.
            const bool reuse = _state.tenderFixed();
            // With an approval already held, the customer is not charged a second time; otherwise
            // the terminal is asked for the exact card part and the submission waits for it.
            std::optional<TpeTransactionResult> result = reuse ? _state.tpeResult : TpeWaitDialog::await(this, mode, tender.cardAmount);
            if (!self || !isVisible() || !result || !result->approved)
                return;
            const double card = tender.cardAmount;
            if (const std::optional<QString> code = nonBlank(result->authorizationCode) ? nonBlank(result->authorizationCode)
                                                                                         : nonBlank(result->transactionReference))
                authNumber = code;
            // Kept in the dialog's state and not only in this call: if the sale write below
            // throws, the approval is still known to the next attempt, which can compare it with
            // its own card part.
            _state.update([&](PaymentState& s) {
                s.tpeResult = result;
                s.tpeAuthorizedAmount = card;
                if (authNumber)
                    s.cardAuthCode = *authNumber;
            });
        }
    }

    // Everything the follow-ups need, taken while the dialog is still here.
    CheckoutCapture captured;
    // The window under the dialog, since the dialog is hidden by the time the follow-ups have
    // something to show.
    captured.root = parentWidget() ? parentWidget()->window() : nullptr;
    captured.holders = _holders;
    captured.auth = AuthProvider::of(this);
    captured.printReceipt = _state.printReceipt;
    captured.openDrawerToggle = _state.openDrawer;
    // Read before completeCheckout: after the sale the cart's active tab may be another one, which
    // the hospitality follow-up relies on to prepare the next ticket.
    const OrderTab tab = cart.activeTab();
    captured.callNumber = tab.callNumber;
    captured.tabId = tab.id;
    captured.guestCount = tab.guestCount;
    captured.serviceType = tab.serviceType;
    captured.customerName = customer.name;
    captured.walkIn = walkIn;
    captured.tableId = nonBlank(tab.tableId);
    if (captured.tableId) {
        RestaurantProvider& restaurant = _holders->restaurant();
        // The tab's own table name comes first; the table selected in the restaurant view only
        // fills in for a blank one. The floor is chosen in the same way.
        captured.tableName = nonBlank(tab.tableName) ? nonBlank(tab.tableName)
                                                     : (restaurant.selectedTable() ? std::optional<QString>(restaurant.selectedTable()->name) : std::nullopt);
        captured.floorName = nonBlank(tab.floorName) ? nonBlank(tab.floorName)
                                                     : (restaurant.selectedFloor() ? std::optional<QString>(restaurant.selectedFloor()->name) : std::nullopt);
    }
    captured.lines = cart.items();
    for (const CartItem& line : captured.lines) {
        // Of 3 ordered with 2 already sent, 1 remains; with 5 sent for 3, none. The inner max
        // keeps the upper bound from falling below 0 on a negative quantity, which std::clamp does
        // not allow.
        const double unsent = std::clamp(line.quantity - line.sentToKitchenQty, 0.0, std::max(0.0, line.quantity));
        if (unsent > 1e-6 && !HospitalityTokens::shouldSkipKitchenForProduct(line.product)) {
            // A copy, so that the kitchen gets the unsent quantity while captured.lines keeps the
            // quantity sold.
            CartItem copy = line;
            copy.quantity = unsent;
            captured.kitchenLines.append(copy);
        }
    }

    CheckoutRequest request;
    request.method = tender.method;
    request.deliveryAddress = tab.deliveryAddress;
    request.deliveryDriver = tab.deliveryDriver;
    request.deliveryPhone = tab.deliveryPhone;
    request.deliverySource = tab.deliverySource;
    // The fee the amount due counts: a check taken off delivery keeps its fee but owes none.
    if (tab.effectiveDeliveryFee() > Money::kTolerance)
        request.deliveryFee = tab.effectiveDeliveryFee();
    request.amountPaid = tender.amountPaid;
    request.cashAmount = tender.cashAmount;
    request.changeGiven = tender.changeGiven;
    request.cardAmount = tender.cardAmount;
    request.creditAmount = tender.creditAmount;
    request.mealVoucherAmount = tender.mealVoucherAmount;
    request.checkAmount = tender.checkAmount;
    request.transferAmount = tender.transferAmount;
    request.mobilePayAmount = tender.mobilePayAmount;
    request.voucherAmount = tender.voucherAmount;
    request.voucherCode = tender.voucherCode;
    // Serialized after the cash and loyalty entries were appended; an entry added to the tender
    // later would be missing from the sale.
    request.paymentMetaJson = tender.metaJson();
    request.loyaltyDiscountAmount = loyaltyDiscount;
    request.loyaltyPointsToRedeem = settings.loyaltyEnabled() && !walkIn ? pointsToRedeem : 0;
    // Points are earned on what is paid for the ticket, less the loyalty discount and without the
    // tip: 200 due with 50 off at a rate of 0.1 earns 15.
    const double earnBase = loyaltyDiscount > Money::kTolerance ? std::clamp(cart.amountDueTtc() - loyaltyDiscount, 0.0, cart.amountDueTtc()) : cart.amountDueTtc();
    const double rate = settings.loyaltyPointsPerCurrency();
    request.loyaltyPointsToEarn = settings.loyaltyEnabled() && !walkIn && earnBase > 0.005 && rate > 0 ? Rounding::cents(earnBase * rate) : 0;
    request.tipAmount = tip;
    request.serviceChargeAmount = cart.serviceChargeAmount();
    request.tpeAuthNumber = authNumber;
    request.allowExpiredLots = allowExpiredLots;
    // The snapshot from before the waits, on purpose: one taken here would match whatever the
    // ticket has become, and a change made during a PIN or card wait would go unnoticed.
    request.expectedTicket = ticket;
    captured.tender = tender;

    SaleOrder sale;
    // Handlers are tried in order, so the expired lot and the missing stock, which have their own
    // dialogs, stand before the general one. In all three the sale is not recorded and the
    // overrides granted are dropped unjournalled.
    try {
        sale = cart.completeCheckout(request);
    } catch (const ExpiredLotException& error) {
        SoundService::instance().playError();
        if (!self || !isVisible())
            return;
        _state.update([](PaymentState& s) { s.isSubmitting = false; });
        if (handleExpiredLot(error, total) && self && isVisible()) {
            // The nested call tests this flag first and would return at once if it were still
            // raised.
            _state.update([](PaymentState& s) { s.isSubmitting = false; });
            // Starts over from the top, with the ticket, voucher and tender worked out anew and an
            // empty list of overrides, so a credit or cash PIN may be asked again. With true, the
            // request lets the expired lot through.
            submitCheckout(true);
        }
        return;
    } catch (const InsufficientStockException& error) {
        SoundService::instance().playError();
        if (!self || !isVisible())
            return;
        _state.update([](PaymentState& s) { s.isSubmitting = false; });
        showInsufficientStock(error);
        return;
    } catch (const std::exception& error) {
        SoundService::instance().playError();
        if (self && isVisible())
            showRefusal(QStringLiteral("Erreur: ") + QString::fromUtf8(error.what()));
        return;
    }

    for (const Override& granted : std::as_const(overrides))
        _holders->database().recordAudit(granted.action, granted.details, userName, granted.options);

    // The sale exists: the dialog goes at once, so that no later press can sell twice; the
    // follow-ups report on the window below.
    _saleWritten = true;
    // Tells the guard to leave isSubmitting raised when this call returns.
    keepRaised = true;
    emit saleRecorded(sale);
    hide();
    done(QDialog::Accepted);
    // Works from the captured values and the written sale, not from the dialog's panes, since the
    // dialog is already closed.
    runAfterSale(captured, sale);
    // The follow-ups may outlast the dialog, and a signal can be emitted only from an object that
    // still exists.
    if (self)
        emit afterSaleFinished(sale);
}
