/*
 * Handles a card that the terminal approved but no record carries. One function words the refusal
 * of a payment that no longer matches the approval; the other asks the cashier to confirm the
 * close and writes the audit entry before answering true. The caller supplies the words for its
 * own case.
 */
#include "views/widgets/payment/unrecorded_card_approval.h"

#include <QPointer>
#include <QWidget>

#include "config/root_holders.h"
#include "core/database/audit_log_options.h"
#include "core/database/pos_database.h"
#include "providers/auth_provider.h"
#include "providers/cart_provider.h"
#include "views/widgets/payment/checkout_notice_dialog.h"
#include "views/widgets/payment/payment_notice.h"
#include "views/widgets/payment/payment_ui.h"

namespace UnrecordedCardApproval {

QString mismatchText(double approvedAmount)
{
    return QStringLiteral("Carte déjà approuvée sur le TPE (") + PaymentUi::money(approvedAmount)
        + QStringLiteral(") : le règlement ne correspond plus à ce montant. Rien n'est débité une seconde fois ; "
                         "annulez la transaction sur le TPE avant de régler autrement.");
}

bool confirmClose(QWidget* parent, RootHolders* holders, const TpeTransactionResult& approval, double amount, const Texts& texts)
{
    // The authorization code comes first, then the transaction reference, then a dash. The same
    // string goes into the question, the journal text and the entity id, so all three can be
    // matched.
    const QString reference = approval.authorizationCode.value_or(approval.transactionReference.value_or(QStringLiteral("—")));
    CheckoutNoticeDialog::Content content;
    content.objectName = QStringLiteral("unrecordedCardDialog");
    content.title = texts.title;
    content.iconName = QStringLiteral("warning");
    content.accent = PaymentPalette::amber();
    // The caller's fragments sit inside a fixed sentence, as in "… mais aucune vente n'est
    // enregistrée. Annulez-la …". They must come without a final full stop, which is added here.
    content.text = QStringLiteral("Une transaction carte de ") + PaymentUi::money(amount) + QStringLiteral(" (Réf: ") + reference
        + QStringLiteral(") a été approuvée sur le TPE mais ") + texts.missing + QStringLiteral(". Annulez-la sur le terminal avant de fermer, ou ")
        + texts.goBack + u'.';
    content.cancelText = texts.back;
    content.confirmText = QStringLiteral("Fermer (annulée sur le TPE)");
    content.confirmColour = PaymentPalette::amber();
    // The parent can be destroyed while the question is open. It is used again below to find the
    // signed-in user, so a lost parent counts as a refusal.
    const QPointer<QWidget> alive(parent);
    if (!CheckoutNoticeDialog::ask(parent, content) || !alive)
        return false;
    const AuthProvider* auth = AuthProvider::of(parent);
    const std::optional<PosUser> user = auth ? auth->currentUser() : std::nullopt;
    AuditLogOptions options;
    options.amount = amount;
    options.entityType = QStringLiteral("tpe_transaction");
    options.entityId = reference;
    // With nobody signed in, the role falls back to "cashier" and the name to the one the cart
    // holds.
    options.userRole = user ? user->role : QStringLiteral("cashier");
    if (holders)
        holders->database().recordAudit(QStringLiteral("tpe_unrecorded_approval"),
            texts.journal + QStringLiteral(" (") + PaymentUi::money(amount) + QStringLiteral(", Réf ") + reference
                + QStringLiteral(") : transaction à annuler sur le terminal"),
            user ? user->name : holders->cart().cashierName(), options);
    return true;
}

} // namespace UnrecordedCardApproval
