/*
 * Compares what the ticket would hold of an article with its stock and, when the stock falls
 * short, asks the cashier or refuses. One function does it: it leaves early when nothing has to be
 * shown, and otherwise builds a dialog whose second line, buttons and result all follow one
 * setting, read once. The cart is only read here, so putting the article on the ticket is left to
 * the caller.
 */
#include "views/sales_screen/sales_stock_guard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/services/sound_service.h"
#include "models/product.h"
#include "providers/cart_provider.h"
#include "utils/quantity_text.h"
#include "views/widgets/pos_dialog_shell.h"

namespace SalesStockGuard {

bool checkAndConfirm(QWidget* context, const CartProvider& cart, const Product& product, double requestedQty,
                     std::optional<int> excludeCartIndex)
{
    if (product.isService == 1)
        return true;
    const double inCart = cart.getProductQuantityInCart(product.id, excludeCartIndex);
    // Stock 5 with 3 on the ticket lets 2 more pass and stops 3. The small margin absorbs binary
    // rounding: 0.1 held plus 0.2 asked comes out slightly above 0.3 as doubles and would
    // otherwise be stopped on a stock of 0.3.
    if (inCart + requestedQty <= product.stockReel + 0.000000001)
        return true;
    // Played before the dialog, because exec() holds this function until the dialog is closed.
    SoundService::instance().playError();

    const bool blocking = cart.settings().preventNegativeInventory;
    PosDialogShell::Options options;
    options.title = QStringLiteral("Stock insuffisant");
    options.subtitle = product.label;
    options.iconName = QStringLiteral("inventory");
    options.accent = AppTheme::outcomeColor(AppTheme::Outcome::refusal);
    options.preferredWidth = 460;
    options.showCloseButton = false;
    PosDialogShell dialog(options, context ? context->window() : nullptr);
    dialog.setObjectName(QStringLiteral("stockGuardDialog"));

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 16, 20, 16);
    auto* text = new QLabel(QStringLiteral("Stock disponible : %1 · déjà au ticket : %2 · demandé : %3.")
                                .arg(QuantityText::of(product.stockReel), QuantityText::of(inCart),
                                     QuantityText::of(requestedQty)));
    text->setObjectName(QStringLiteral("stockGuardText"));
    text->setWordWrap(true);
    column->addWidget(text);
    auto* rule = new QLabel(blocking ? QStringLiteral("La vente en stock négatif est interdite sur ce poste.")
                                     : QStringLiteral("Vendre quand même cet article ?"));
    rule->setWordWrap(true);
    column->addWidget(rule);
    dialog.setBody(body);

    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    if (blocking) {
        auto* ok = new QPushButton(QStringLiteral("Compris"));
        ok->setObjectName(QStringLiteral("stockGuardOk"));
        ok->setMinimumHeight(48);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::reject);
        row->addWidget(ok);
    } else {
        auto* cancel = new QPushButton(QStringLiteral("Annuler"));
        cancel->setObjectName(QStringLiteral("stockGuardCancel"));
        cancel->setMinimumHeight(48);
        QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
        row->addWidget(cancel);
        auto* confirm = new QPushButton(QStringLiteral("Vendre quand même"));
        confirm->setObjectName(QStringLiteral("stockGuardConfirm"));
        confirm->setMinimumHeight(48);
        // Enter therefore sells anyway, unless another button has the focus.
        confirm->setDefault(true);
        QObject::connect(confirm, &QPushButton::clicked, &dialog, &QDialog::accept);
        row->addWidget(confirm);
    }
    dialog.setFooter(footer);
    // Only the confirm button is wired to accept. The second test keeps the answer false under the
    // blocking setting, however the dialog ends.
    return dialog.exec() == QDialog::Accepted && !blocking;
}

} // namespace SalesStockGuard
