#include "views/widgets/ticket_void_journal.h"

#include "app/models/pos_user.h"
#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/audit_log_options.h"
#include "core/database/pos_database.h"
#include "providers/auth_provider.h"
#include "providers/cart_provider.h"
#include "providers/order_tab.h"
#include "utils/quantity_text.h"

void journalVoidedTicket(const QWidget* context, const OrderTab& tab, const QString& how, const PosUser& allowedBy)
{
    RootHolders* h = RootHolders::of(context);
    if (!h)
        return;
    // The ticket's own total, its delivery fee and service charge with it, as the cashier saw it.
    const double amount = tab.totalTtc(h->cart().settings());
    double quantity = 0;
    for (const CartItem& line : tab.items)
        quantity += line.quantity;
    AuditLogOptions options;
    options.amount = amount;
    options.entityType = QStringLiteral("order_tab");
    options.entityId = tab.id;
    options.authorizedBy = allowedBy.name;
    // The entry is the cashier's: her role, the supervisor's being his name above.
    if (const AuthProvider* auth = AuthProvider::of(context); auth && auth->currentUser())
        options.userRole = auth->currentUser()->role;
    h->database().recordAudit(QStringLiteral("void_order"),
        tab.title + how + QuantityText::of(quantity) + QStringLiteral(" art. (") + AppTheme::formatCurrency(amount) + QStringLiteral(")"),
        h->cart().cashierName(), options);
}
