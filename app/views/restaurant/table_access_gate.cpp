/*
 * Gathers who is logged in, their rights and the table's state, and lets TableAccessPolicy decide
 * whether the table may be opened. evaluate() has no side effects on screen, while ensure() acts
 * on its answer: it goes on silently, refuses with a notice, or offers an unlock that ends in the
 * supervisor check. ensure() blocks while its dialogs are open, so the context widget may be gone
 * when they close.
 */
#include "views/restaurant/table_access_gate.h"

#include <QPointer>
#include <QPushButton>

#include "config/app_theme.h"
#include "core/services/sound_service.h"
#include "providers/auth_provider.h"
#include "providers/cart_provider.h"
#include "providers/settings_provider.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/widgets/payment/checkout_notice_dialog.h"
#include "views/widgets/product_grid_notice.h"

namespace TableAccessGate {

TableAccessDecision evaluate(const QWidget* context, const SettingsProvider& settings, const CartProvider& cart,
    const RestaurantTable& table)
{
    const AuthProvider* auth = AuthProvider::of(context);
    const std::optional<PosUser> user = auth ? auth->currentUser() : std::nullopt;
    // A free table whose ticket already holds lines is in service.
    bool occupied = table.status != TableStatus::free;
    // Only a tab that holds lines counts: a free table 7 with a two-line tab is occupied, with an
    // empty tab it stays free.
    for (const OrderTab& tab : cart.tabs())
        if (!occupied && tab.tableId && *tab.tableId == table.id && !tab.items.isEmpty())
            occupied = true;
    // The logged-in user's name wins; a missing or blank one falls back to the cart's cashier
    // name, which may itself be empty.
    const QString name = user && !user->name.trimmed().isEmpty() ? user->name.trimmed() : cart.cashierName().trimmed();
    return TableAccessPolicy::evaluate(settings.tableAccessConfig(), auth && auth->hasPermission(QStringLiteral("accessAllTables")),
        auth && (auth->isAdmin() || auth->isManager()), user ? std::optional<qint64>(user->id) : std::nullopt, name,
        user ? std::optional<QString>(user->role) : std::nullopt, table, occupied);
}

bool ensure(QWidget* context, const SettingsProvider& settings, const CartProvider& cart, const RestaurantTable& table)
{
    const TableAccessDecision decision = evaluate(context, settings, cart, table);
    if (decision.canOpen)
        return true;
    SoundService::instance().playError();
    const QString reason = decision.message.value_or(QStringLiteral("Table réservée à un autre serveur."));
    // Nobody can unlock this one from here, so a three-second notice replaces the dialog and the
    // answer is no.
    if (!decision.canOverride) {
        FloatingNotice::show(context, QStringLiteral("Table ") + table.name + QStringLiteral(" verrouillée · ") + reason,
            FloatingNotice::Tone::warning, 3000);
        return false;
    }
    CheckoutNoticeDialog::Content content;
    content.objectName = QStringLiteral("lockedTableDialog");
    content.title = QStringLiteral("Table ") + table.name + QStringLiteral(" verrouillée");
    content.iconName = QStringLiteral("lock");
    content.accent = AppTheme::outcomeColor(AppTheme::Outcome::warning);
    content.text = reason + QStringLiteral(".\n\nDemandez un transfert au serveur concerné ou débloquez ponctuellement avec un code PIN Responsable.");
    content.cancelText = QStringLiteral("Fermer");
    content.confirmText = QStringLiteral("Débloquer (PIN Responsable)");
    content.confirmColour = AppTheme::outcomeColor(AppTheme::Outcome::warning);
    // exec() below runs a nested event loop in which the context can be deleted. The guard turns
    // null then, and a null context passed in ends the same way: no unlock.
    QPointer<QWidget> guard(context);
    {
        // Over the window, which outlives the floor plan if that is rebuilt meanwhile.
        CheckoutNoticeDialog dialog(content, context ? context->window() : nullptr);
        // This dialog's confirm button gets a name of its own, so it can be told apart from those
        // of other notices.
        if (auto* unlock = dialog.findChild<QPushButton*>(QStringLiteral("noticeConfirm")))
            unlock->setObjectName(QStringLiteral("locked_table_manager_override_btn"));
        if (dialog.exec() != QDialog::Accepted || !guard)
            return false;
    }
    // Confirming the notice grants nothing yet: the table opens only if this check returns a user.
    // It runs after the block above, so the first dialog is already destroyed.
    return SupervisorAuthDialog::ensurePermission(context, QStringLiteral("Déverrouiller Table ") + table.name, reason,
               QStringLiteral("accessAllTables"))
        .has_value();
}

} // namespace TableAccessGate
