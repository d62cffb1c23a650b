// The ticket column's ticket actions (pay, discount, void, park) and its customer bar's handlers.

#include "views/widgets/cart_panel.h"

#include <QPointer>
#include <QUuid>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/pos_database.h"
#include "core/database/sales_store.h"
#include "providers/cart_provider.h"
#include "providers/restaurant_provider.h"
#include "providers/settings_provider.h"
#include "utils/log.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/widgets/cart_panel_park_dialog.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/customer_dialog.h"
#include "views/widgets/discount_dialog.h"
#include "views/widgets/out_of_stock_dialog.h"
#include "views/widgets/payment_dialog.h"
#include "views/widgets/ticket_void_journal.h"

using namespace CartViews;

// Takes the ticket to payment in order: an empty ticket does nothing, phones without an IMEI are
// captured next, and the payment dialog opens last. A refusal or a changed ticket at any step
// returns with the payment not opened. The QPointer turns null if the panel is destroyed while the
// capture runs, which is why it is tested again afterwards.
void CartPanel::handleCheckout()
{
    if (!_cart || _cart->items().isEmpty())
        return;
    const QList<int> pending = _cart->lineIndicesNeedingImei();
    const QPointer<CartPanel> self(this);
    // The payment takes the active ticket, which must still be the one whose phones were asked.
    const QString ticket = _cart->activeTab().id;
    // With no capture callback set, a ticket that has phones waiting for their IMEI cannot be
    // paid: the cashier hears the error and sees a notice.
    if (!_cart->pendingPhoneItemsWithoutImei().isEmpty()) {
        if (!_imeiCapture) {
            playError(this);
            showNotice(this, QStringLiteral("Scanner IMEI requis"), NoticeTone::warning);
            return;
        }
        QList<int> phoneLines;
        const QList<CartItem> lines = _cart->items();
        for (int i : pending)
            if (i >= 0 && i < lines.size() && lines.at(i).requiresImei())
                phoneLines << i;
        // The order of these tests matters: self must be known to be alive before _cart, a member
        // of the panel, is read, and the cart must exist before its active ticket is compared with
        // the one noted above.
        if (!_imeiCapture(this, phoneLines) || !self || !_cart || !sameTicketAfterDialog(this, *_cart, ticket))
            return;
    }
    if (!self || !stillShown())
        return;
    PaymentDialog::openFor(this);
}

// Asks for the applyDiscount permission first, then fills a request whose two callbacks do the
// work once the dialog answers. Nothing on the cart changes in this method itself.
void CartPanel::showDiscountDialog()
{
    if (!_cart)
        return;
    const QPointer<CartPanel> self(this);
    if (!ask(this, QStringLiteral("REMISE GLOBALE SUR LE TICKET"), QStringLiteral("Autorisation requise pour appliquer ou modifier une remise globale."),
             QStringLiteral("applyDiscount"))
        || !self || !stillShown())
        return;
    DiscountDialogRequest request = DiscountDialog::globalRequest(*_cart, QStringLiteral("Remise globale sur le ticket"),
                                                                  QStringLiteral("Appliquée à l'ensemble des articles du panier"));
    // Copied now because the callback needs the symbol for its notice, and _settings is a member
    // that cannot be read once the panel is gone.
    const QString symbol = _settings->currencySymbol();
    // The dialog outlives this panel when the screen lays its columns out again meanwhile (a
    // window made narrower): the answer goes to the cart, and the notice only to a panel still here.
    const QPointer<CartProvider> cart(_cart);
    // Both callbacks capture this as well as self, and may touch this only after self has been
    // found non-null. The cart has its own QPointer, so the discount is applied even when the
    // panel no longer exists.
    request.onApply = [this, self, cart, symbol](double applied, DiscountType type) {
        if (cart)
            cart->setGlobalDiscount(type, applied);
        if (self && stillShown())
            showNotice(this, QStringLiteral("Remise globale de %1 appliquée sur le ticket").arg(discountValueText(type, applied, symbol)),
                       NoticeTone::success);
    };
    request.onRemove = [this, self, cart] {
        if (cart)
            cart->removeGlobalDiscount();
        if (self && stillShown())
            showNotice(this, QStringLiteral("Remise globale supprimée du ticket."), NoticeTone::neutral);
    };
    DiscountDialog::show(this, request);
}

// Drops the global discount without opening the discount dialog, under the same applyDiscount
// permission as setting one. Discounts carried by single lines are not handled here.
void CartPanel::removeAllDiscounts()
{
    if (!_cart)
        return;
    const QPointer<CartPanel> self(this);
    if (!ask(this, QStringLiteral("MODIFICATION DE REMISE"), QStringLiteral("Autorisation requise pour retirer la remise globale du ticket."),
             QStringLiteral("applyDiscount"))
        || !self || !stillShown())
        return;
    playDelete(this);
    _cart->removeGlobalDiscount();
    showNotice(this, QStringLiteral("Remise globale supprimée du ticket."), NoticeTone::neutral);
}

// Voids the whole active ticket once someone with the voidOrder permission agrees. The user
// returned by the authorisation, who may differ from the cashier named in the message, is the one
// passed to the journal.
void CartPanel::handleVoidOrder()
{
    if (!_cart || _cart->items().isEmpty())
        return;
    const QString who = loggedInName(this).value_or(QStringLiteral("le caissier"));
    // The total and the name go in through one arg call, which fills both places at once, so a
    // percent sign followed by a digit in the name is not taken for another placeholder.
    const QString message = QStringLiteral("Annulation de la commande (%1 articles, %2) demandée par %3.")
                                .arg(_cart->itemCount())
                                .arg(AppTheme::formatCurrency(_cart->totalTtc()), who);
    const QPointer<CartPanel> self(this);
    const std::optional<PosUser> allowedBy =
        SupervisorAuthDialog::ensurePermission(this, QStringLiteral("ANNULATION DE COMMANDE"), message, QStringLiteral("voidOrder"));
    if (!allowedBy || !self || !stillShown())
        return;
    // The journal entry is made from the active tab while it still holds its lines, so it has to
    // come before clearCart.
    journalVoidedTicket(this, _cart->activeTab(), QStringLiteral(" · Ticket vidé avec "), *allowedBy);
    _cart->clearCart();
    showNotice(this, QStringLiteral("Commande annulée avec succès."), NoticeTone::neutral);
}

// Parks the active ticket: permission, name and note, refusal check, database write, release of
// the table, then closing of the tab. Up to and including the write, any failure leaves the ticket
// open. After the write the order exists as parked, so the remaining steps must end with the tab
// closed.
void CartPanel::showParkDialog()
{
    if (!_cart || _cart->items().isEmpty())
        return;
    const QPointer<CartPanel> self(this);
    if (!ask(this, QStringLiteral("MISE EN ATTENTE"), QStringLiteral("Autorisation requise pour mettre une commande en attente."),
             QStringLiteral("parkOrder"))
        || !self || !stillShown())
        return;
    // This copy only serves to suggest a name. The tab is read again after the dialog, since the
    // ticket may have changed while the event loop was running.
    const OrderTab before = _cart->activeTab();
    CartPanelParkDialog dialog(before.title + QStringLiteral(" - ") + before.selectedCustomer.name, window());
    if (dialog.exec() != QDialog::Accepted || !self || !stillShown() || _cart->items().isEmpty())
        return;
    const OrderTab tab = _cart->activeTab();
    QString name = dialog.name();
    const QString note = dialog.note();
    // An empty name is replaced by the title, the customer and the number of lines, not of units:
    // title "Ticket 2", customer "Dupont" and three lines give "Ticket 2 (Dupont - 3 art.)".
    if (name.isEmpty())
        name = QStringLiteral("%1 (%2 - %3 art.)").arg(tab.title, tab.selectedCustomer.name).arg(tab.items.size());
    const QString tableName = tab.tableName.value_or(QString());
    // The table is added unless the name already contains "table" in any letter case. For table 4,
    // "Anniversaire" becomes "Anniversaire [Table 4]", while "table du fond" is kept as typed.
    if (tab.isTableOrder() && !tableName.isEmpty() && !name.toLower().contains(QStringLiteral("table")))
        name += QStringLiteral(" [Table %1]").arg(tableName);

    // Asked after the dialog has closed, so that the answer is about the ticket as it stands just
    // before the write.
    if (const std::optional<QString> refusal = _cart->parkingRefusal()) {
        playError(this);
        showNotice(this, QStringLiteral("Mise en attente impossible : %1").arg(*refusal), NoticeTone::error, 4000);
        return;
    }
    RootHolders* h = holders(this);
    // An empty note is stored as no note. A table order passes its table id and always a version,
    // 0 when the ticket has none yet; another ticket passes its version as it is, possibly absent,
    // and no table id.
    try {
        // The ticket's open check goes in the same write: left behind, it would come back as a
        // ticket to pay beside the parked one.
        h->database().sales().parkOrder(QUuid::createUuid().toString(QUuid::WithoutBraces), name, tab.selectedCustomer.id, tab.selectedCustomer.name,
                                tab.items, note.isEmpty() ? std::nullopt : std::optional<QString>(note), std::nullopt, std::nullopt, std::nullopt,
                                tab.id, tab.isTableOrder() ? tab.tableId : std::nullopt,
                                tab.isTableOrder() ? std::optional<qint64>(tab.tabVersion.value_or(0)) : tab.tabVersion);
    } catch (const OpenTabChangedError&) {
        // Another station put a line on the check since this till saved it: the ticket takes it
        // in and stays open, for the cashier to see before parking again.
        const QString message = _cart->takeInChangedCheck(tab.id);
        playError(this);
        if (self && stillShown())
            showNotice(this, QStringLiteral("Mise en attente impossible : %1").arg(message), NoticeTone::error, 4000);
        return;
    } catch (const std::exception& error) {
        // Nothing was parked: the ticket stays open as it is, and the cashier is told.
        kWarning("CartPanel") << "park failed:" << error.what();
        playError(this);
        if (self && stillShown())
            showNotice(this, QStringLiteral("Mise en attente impossible : %1").arg(QString::fromUtf8(error.what())), NoticeTone::error, 4000);
        return;
    }
    // Freeing the table has its own try block because the order is already parked: a failure here
    // is logged and the tab is still closed. Returning instead would leave the same order both
    // open and parked.
    if (tab.isTableOrder()) {
        try {
            RestaurantProvider& restaurant = h->restaurant();
            // The kitchen keeps what it already has: the parked lines still count it as sent, so
            // cancelling it here would lose it for good once the ticket is resumed.
            restaurant.clearTable(*tab.tableId, false);
            // A table that stayed selected after being cleared would keep the screen on an order
            // that has just been put aside, so the selection is dropped when it is this table.
            if (restaurant.selectedTable() && restaurant.selectedTable()->id == *tab.tableId)
                restaurant.selectTable(std::nullopt);
        } catch (const std::exception& error) {
            kWarning("CartPanel") << "table not freed after park:" << error.what();
        }
    }
    // Reached only when the write succeeded. The panel is checked again afterwards, because
    // closing a tab changes the cart and whatever listens to it may replace the panel.
    _cart->closeTab(_cart->activeTabIndex());
    if (!self || !stillShown())
        return;
    hideNotice(this);
    showNotice(this,
               note.isEmpty() ? QStringLiteral("Ticket mis en attente (%1)").arg(name)
                              : QStringLiteral("Ticket mis en attente (%1 · %2)").arg(name, note),
               NoticeTone::info);
}

void CartPanel::showCustomerDialog()
{
    CustomerDialog::openFor(this);
}

// Lets the callback pick a product and a quantity, then hands them to addArticleDivers. Without a
// callback, or when nothing is chosen, nothing happens.
void CartPanel::openArticleDiversDialog()
{
    if (!_diversOpener)
        return;
    const QPointer<CartPanel> self(this);
    const std::optional<std::pair<Product, double>> chosen = _diversOpener(this);
    if (!chosen || !self || !stillShown())
        return;
    addArticleDivers(chosen->first, chosen->second);
}

// Adds a product at the price it carries. The notice shows the amount for the whole quantity: 3
// units at 12.50 are announced as 37.50. When the cart declines, this method shows nothing.
void CartPanel::addArticleDivers(const Product& product, double quantity)
{
    if (!_cart)
        return;
    if (_cart->addFreePricedProduct(product, quantity) && stillShown()) {
        hideNotice(this);
        showNotice(this, QStringLiteral("%1 (%2) ajouté au panier").arg(product.label, AppTheme::formatCurrency(product.priceTtc * quantity)),
                   NoticeTone::success, 1600);
    }
}

// The callback's pair says whether the pack was chosen and for which product; addFromPriceCheck
// then decides how it goes on the ticket.
void CartPanel::openPriceCheckDialog()
{
    if (!_priceCheckOpener)
        return;
    const QPointer<CartPanel> self(this);
    const std::optional<std::pair<bool, Product>> chosen = _priceCheckOpener(this);
    if (!chosen || !self || !stillShown())
        return;
    addFromPriceCheck(chosen->first, chosen->second);
}

// Adds the product found by a price check, as a pack or as one unit. An item marked is86 is
// refused before stock is looked at, then the out-of-stock dialog may stop the addition, and the
// cart has the last word.
void CartPanel::addFromPriceCheck(bool isPack, const Product& product)
{
    if (!_cart)
        return;
    const QPointer<CartPanel> self(this);
    if (product.is86) {
        playError(this);
        hideNotice(this);
        showNotice(this, QStringLiteral("Article épuisé (86 Cuisine)"), NoticeTone::error, 4000);
        return;
    }
    // Picks the text for a declined addition: the cart's error title, else its message, else the
    // fallback. It reads the cart's last error, so it is to be called straight after the addition
    // that failed.
    const auto refusal = [this](const QString& fallback) {
        if (const std::optional<QString> t = _cart->lastErrorTitle(); t && !t->isEmpty())
            return *t;
        if (const std::optional<QString> m = _cart->lastErrorMessage(); m && !m->isEmpty())
            return *m;
        return fallback;
    };
    // Both conditions are needed: a pack choice on a product without pack pricing falls through to
    // the single unit below.
    if (isPack && product.hasPackPricing()) {
        if (!OutOfStockDialog::checkAndConfirm(this, product, product.packQty) || !self || !stillShown())
            return;
        // The pack is sold as packQty units of a copy whose unit price is the pack price divided
        // by that quantity. A pack of 6 at 54.00 gives 9.00 a unit, and with 20 % VAT 7.50 before
        // tax. The wholesale price is cleared on the copy, so that it holds the pack's price
        // alone.
        Product unit = product;
        unit.priceTtc = product.packPriceTtc / product.packQty;
        unit.priceHt = product.vatRate > 0 ? unit.priceTtc / (1 + product.vatRate / 100) : unit.priceTtc;
        unit.priceWholesale = 0;
        const bool added = _cart->addProduct(unit, product.packQty);
        if (!self || !stillShown())
            return;
        hideNotice(this);
        if (added)
            showNotice(this, QStringLiteral("Pack (%1×) ajouté — %2").arg(qint64(std::llround(product.packQty))).arg(product.label),
                       NoticeTone::success, 1600);
        else
            showNotice(this, refusal(QStringLiteral("Stock insuffisant.")), NoticeTone::error);
        return;
    }
    if (!OutOfStockDialog::checkAndConfirm(this, product, 1.0) || !self || !stillShown())
        return;
    // A single unit that goes in raises no notice here; only a refusal is shown.
    if (!_cart->addProduct(product, 1) && self && stillShown())
        showNotice(this, refusal(QStringLiteral("Impossible d'ajouter cet article.")), NoticeTone::error);
}
