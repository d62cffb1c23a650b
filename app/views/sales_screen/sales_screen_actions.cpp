// The cashier actions of the sales screen: checkout, the no-sale drawer, the last receipt and
// order, the miscellaneous article, the price check, the parked tickets and the openers.

#include "views/sales_screen/sales_screen.h"

#include <cmath>

#include <QApplication>
#include <QHash>

#include "config/root_holders.h"
#include "core/database/pos_database.h"
#include "core/database/sales_store.h"
#include "core/hardware/printer_service.h"
#include "core/services/sound_service.h"
#include "providers/auth_provider.h"
#include "providers/cart_provider.h"
#include "providers/catalog_provider.h"
#include "providers/settings_provider.h"
#include "providers/shift_provider.h"
#include "utils/log.h"
#include "utils/rounding.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/sales_screen/sales_message_bar.h"
#include "views/sales_screen/sales_screen_openers.h"
#include "views/widgets/out_of_stock_dialog.h"
#include "views/sales_screen/sync_status_dialog.h"
#include "views/restaurant/billiard_time_on_check.h"
#include "views/shifts/shift_dialog.h"
#include "views/widgets/keyboard_shortcuts_hud_dialog.h"
#include "views/widgets/parked_orders_dialog.h"
#include "views/widgets/payment_dialog.h"
#include "views/widgets/quick_cash_desk_dialogs.h"
#include "views/widgets/quillon_drawer.h"
#include "views/widgets/scan_phone_imei_dialog.h"
#include "views/widgets/ticket_void_journal.h"

// ----- checkout

void SalesScreen::_triggerCheckout()
{
    RootHolders* h = holders();
    if (!h)
        return;
    // Comes before the empty test, so that whatever it puts on the check counts as a line there
    // and is part of what gets paid.
    putBilliardTimeOnActiveCheck(*h);
    if (h->cart().activeTab().items.isEmpty())
        return;
    if (h->shift().hasActiveShift()) {
        _continueCheckoutAfterShift();
        return;
    }
    QPointer<SalesScreen> self(this);
    // The callback tests the shift again, because the dialog reporting back does not prove that
    // one was opened. Without an active shift the checkout simply ends, and the ticket stays as it
    // was.
    ShiftDialog::openFor(this, 0, false, [self](const QString&) {
        if (!self || !self->holders() || !self->holders()->shift().hasActiveShift())
            return;
        self->_continueCheckoutAfterShift();
    });
}

// Second half of the checkout, entered with a shift active: one serial number dialog per phone
// line, in ticket order, then the payment. Leaving one of these dialogs without an answer abandons
// the checkout before the payment opens, but the numbers already stored for earlier phones remain
// on their lines.
void SalesScreen::_continueCheckoutAfterShift()
{
    RootHolders* h = holders();
    if (!h)
        return;
    CartProvider& cart = h->cart();
    QPointer<SalesScreen> self(this);
    // Each phone line is found again after each dialog: the ticket may change meanwhile (another
    // station, a tablet), and the numbers must go to the phone they were typed for.
    QList<CartProvider::LineRef> phones;
    for (int index : cart.lineIndicesNeedingImei())
        phones << cart.lineRef(index);
    for (const CartProvider::LineRef& phone : std::as_const(phones)) {
        // The pointer is tested before the cart is touched: a screen destroyed under the previous
        // dialog gives -1 and a silent return, while a vanished line gives -1 and the notice.
        int index = self ? cart.indexOfLine(phone) : -1;
        if (index < 0) {
            if (self)
                _sayLineChangedMeanwhile();
            return;
        }
        const CartItem line = cart.items().at(index);
        // Number of serials to ask for: the quantity rounded up, at least one. The small
        // subtraction absorbs floating-point noise, so 2.0000000001 asks for 2 numbers and not 3,
        // while 2.3 asks for 3 and 0.5 for 1.
        const int units = std::max(1, int(std::ceil(line.quantity - 1e-9)));
        const std::optional<QStringList> serials = ScanPhoneImeiDialog::showMulti(
            this, cart, line.product, units, cart.collectCartSerials(index), line.effectiveSerialNumbers());
        // No value means the dialog was given up, which ends the checkout. An empty list is an
        // answer: the loop goes on and the line keeps the numbers it had.
        if (!serials || !self)
            return;
        index = cart.indexOfLine(phone);
        if (index < 0) {
            _sayLineChangedMeanwhile();
            return;
        }
        if (!serials->isEmpty())
            cart.setItemSerialNumbers(index, *serials);
    }
    if (self)
        PaymentDialog::openFor(this);
}

// ----- drawer, receipts and orders

void SalesScreen::_openCashDrawerAction()
{
    // The permission dialog runs its own event loop, so the screen can be destroyed or taken out
    // of its root before the answer comes. The pointer and the holders are therefore tested again
    // before use, a pattern shared by the other actions here that ask a right first.
    QPointer<SalesScreen> self(this);
    const std::optional<PosUser> who = SupervisorAuthDialog::ensurePermission(this,
        QStringLiteral("Ouverture Tiroir-Caisse (Sans vente)"),
        QStringLiteral("Autorisation requise pour ouvrir le tiroir-caisse sans encaissement."), QStringLiteral("openDrawerNoSale"));
    if (!who || !self || !holders())
        return;
    SoundService::instance().playSuccess();
    // The journal names the cashier at the drawer, and the supervisor whose PIN allowed it.
    PrinterService::instance()
        .openCashDrawer(false, true, holders()->cart().cashierName(), who->name)
        .then(qApp, [self](const PrinterResult& result) {
            if (!self)
                return;
            self->hideBar();
            // Three outcomes: success in green, a failure with a non-blank message shown in orange
            // with that message, and a failure without one, for which the bar says only that the
            // command was sent.
            if (result.success)
                self->messageBar()->showCard(QStringLiteral("Tiroir-caisse ouvert avec succès"), QStringLiteral("check_circle"),
                                             AppTheme::primaryGreenOf(self), 440, 3000);
            else if (!result.errorMessage.value_or(QString()).trimmed().isEmpty())
                self->messageBar()->showCard(QStringLiteral("Tiroir : ") + *result.errorMessage, QStringLiteral("point_of_sale"),
                                             AppTheme::accentOrangeOf(self), 440, 3000);
            else
                self->messageBar()->showCard(QStringLiteral("Commande ouverture tiroir envoyée"), QStringLiteral("point_of_sale"),
                                             AppTheme::accentOrangeOf(self), 440, 3000);
        });
}

void SalesScreen::_reprintLastReceipt()
{
    RootHolders* h = holders();
    if (!h)
        return;
    QList<SaleOrder> recent;
    // A failed read is logged and leaves the list empty, so the cashier gets the same "no recent
    // receipt" notice as on a station that has sold nothing yet.
    try {
        recent = h->database().sales().getRecentSalesOfStation(h->settings().stationCode(), 1);
    } catch (const std::exception& error) {
        kDebug("SalesScreen") << "recent sales read error:" << error.what();
    }
    if (recent.isEmpty()) {
        SoundService::instance().playError();
        showBar(QStringLiteral("Aucun ticket récent à réimprimer."), AppTheme::Outcome::warning, 380);
        return;
    }
    SoundService::instance().playClick();
    const SalesScreenOpeners& openers = SalesScreenOpeners::current();
    if (openers.receiptPreview)
        openers.receiptPreview(this, recent.first(), true);
    else
        reportUnavailable("receipt preview");
}

// Adds the lines of this station's last sale to the ticket through _addToCart. A last sale that is
// a refund or has no lines is refused; the search does not go further back for an older one.
void SalesScreen::_repeatLastOrder()
{
    RootHolders* h = holders();
    if (!h)
        return;
    QList<SaleOrder> recent;
    try {
        recent = h->database().sales().getRecentSalesOfStation(h->settings().stationCode(), 1);
    } catch (const std::exception& error) {
        kDebug("SalesScreen") << "recent sales read error:" << error.what();
    }
    if (recent.isEmpty() || recent.first().isRefund() || recent.first().items.isEmpty()) {
        SoundService::instance().playError();
        showBar(QStringLiteral("Aucune commande récente à répéter."), AppTheme::Outcome::warning, 380);
        return;
    }
    // Indexed by product id once, so that each sold line finds its present catalogue entry without
    // walking the whole catalogue again.
    QHash<qint64, Product> catalogue;
    for (const Product& product : h->catalog().products())
        catalogue.insert(product.id, product);
    const bool hospitality = h->settings().isHospitalityMode();
    int added = 0;
    for (const CartItem& line : recent.first().items) {
        // Skips services, articles without a catalogue id and lines with no positive quantity.
        if (line.product.isService == 1 || line.product.id < 1 || line.quantity <= 0)
            continue;
        // The catalogue's current entry takes precedence over the copy kept in the sale, so
        // today's price and availability apply. The sold copy serves only when the id is no longer
        // in the catalogue.
        const Product product = catalogue.value(line.product.id, line.product);
        if (product.is86)
            continue;
        // Counts lines, not units: a sale with a service, an article marked is86 and 5 coffees
        // adds the 5 coffees, and the bar announces 1 article.
        if (_addToCart(product, line.quantity, hospitality))
            ++added;
    }
    hideBar();
    if (added == 0) {
        SoundService::instance().playError();
        showBar(QStringLiteral("Aucun article disponible à répéter dans la dernière commande."), AppTheme::Outcome::warning, 400);
        return;
    }
    SoundService::instance().playSuccess();
    const QString s = added >= 2 ? QStringLiteral("s") : QString();
    showBar(QStringLiteral("Dernière commande répétée (") + QString::number(added) + QStringLiteral(" article") + s
                + QStringLiteral(" ajouté") + s + QStringLiteral(")."),
            AppTheme::Outcome::success, 400, 2000);
}

// ----- quick dialogs

void SalesScreen::_openArticleDiversDialog()
{
    QPointer<SalesScreen> self(this);
    const std::optional<ArticleDiversResult> result = ArticleDiversDialog::show(this);
    if (!result || !self || !holders())
        return;
    // Called before the add, once the dialog has been answered, so a cancelled dialog leaves the
    // workspace as it was.
    _showTicketFirst();
    if (!holders()->cart().addFreePricedProduct(result->product, result->quantity))
        return;
    SoundService::instance().playSuccess();
    showBar(result->product.label + QStringLiteral(" ajouté (")
                + AppTheme::formatCurrency(result->product.priceTtc * result->quantity) + QStringLiteral(")"),
            AppTheme::Outcome::success, 400, 2000);
}

// The dialog returns the article checked and whether the pack was chosen. A pack of more than one
// unit goes in as that many units at a derived price; the rest go in as one unit. In both cases
// the stock question comes before the cart is changed.
void SalesScreen::_openPriceStockCheckDialog()
{
    QPointer<SalesScreen> self(this);
    const std::optional<PriceStockCheckResult> result = PriceStockCheckDialog::show(this);
    if (!result || !self || !holders())
        return;
    const bool hospitality = holders()->settings().isHospitalityMode();
    const Product& product = result->product;
    if (result->isPack && product.packQty > 1) {
        if (!OutOfStockDialog::checkAndConfirm(this, product, product.packQty) || !self)
            return;
        // The pack price is spread over its units: a pack of 6 at 54.00 gives 9.00 each. Without a
        // pack price the ordinary unit price is kept.
        const double unit = product.packPriceTtc > 0 ? product.packPriceTtc / product.packQty : product.priceTtc;
        Product packed = product;
        packed.priceTtc = unit;
        // The price before tax must follow the new unit price. At 20% VAT, 9.00 / 1.2 gives 7.5;
        // four decimals are kept so that multiplying by the quantity does not build up a rounding
        // gap.
        packed.priceHt = product.vatRate > 0 ? Rounding::roundTo(unit / (1 + product.vatRate / 100), 4) : unit;
        packed.priceWholesale = 0;
        if (_addToCart(packed, product.packQty, hospitality)) {
            SoundService::instance().playSuccess();
            showBar(QStringLiteral("Pack (") + QString::number(qint64(product.packQty)) + QStringLiteral("×) ") + product.label
                        + QStringLiteral(" ajouté"),
                    AppTheme::Outcome::success, 400, 2000);
        } else {
            // The cart's own reason is shown when it has one; the text given here is the fallback.
            SoundService::instance().playError();
            showBar(_cartRefusal(QStringLiteral("Impossible d'ajouter ce pack.")), AppTheme::Outcome::refusal, 400);
        }
        return;
    }
    if (!OutOfStockDialog::checkAndConfirm(this, product, 1) || !self)
        return;
    if (_addToCart(product, 1, hospitality)) {
        SoundService::instance().playSuccess();
    } else {
        SoundService::instance().playError();
        showBar(_cartRefusal(QStringLiteral("Impossible d'ajouter cet article.")), AppTheme::Outcome::refusal, 400);
    }
}

// Asks for the same parkOrder right as _parkTicket, so an operator who may park a ticket may also
// take one back.
void SalesScreen::_showParkedOrdersDialog()
{
    QPointer<SalesScreen> self(this);
    const std::optional<PosUser> who = SupervisorAuthDialog::ensurePermission(this, QStringLiteral("TICKETS EN ATTENTE"),
        QStringLiteral("Autorisation requise pour consulter ou reprendre les commandes en attente."), QStringLiteral("parkOrder"));
    if (who && self)
        ParkedOrdersDialog::openFor(this);
}

void SalesScreen::_showSyncStatusDialog()
{
    QPointer<SalesScreen> self(this);
    const std::optional<PosUser> who = SupervisorAuthDialog::ensurePermission(this, QStringLiteral("SYNCHRONISATION & ÉTAT MATÉRIEL"),
        QStringLiteral("Autorisation administrateur requise pour consulter les diagnostics ERP/réseau ou simuler le mode hors-ligne."),
        QStringLiteral("changeSettings"));
    if (!who || !self)
        return;
    SyncStatusDialog dialog(this);
    dialog.exec();
}

void SalesScreen::_showKeyboardShortcuts()
{
    KeyboardShortcutsHUDDialog::show(this);
}

// Same dialog as the one the checkout opens, but without a callback, so nothing follows when it
// closes.
void SalesScreen::_openShiftDialog()
{
    ShiftDialog::openFor(this, 0, false);
}

// While the drawer is visible _isTopmostRoute answers false, which turns the shortcuts off until
// it is closed.
void SalesScreen::_openSideDrawer()
{
    if (_drawer)
        _drawer->open();
}

// The close cross of a ticket: an empty one closes at once; one that holds lines is a
// cancelled order, behind the voidOrder right, journaled under the operator who authorised.
void SalesScreen::_closeTicket(int index)
{
    RootHolders* h = holders();
    if (!h)
        return;
    CartProvider& cart = h->cart();
    const QList<OrderTab> tabs = cart.tabs();
    if (index < 0 || index >= tabs.size())
        return;
    // A copy, since the tab is needed after the permission dialog for its id and its lines, when
    // the cart's list may have changed.
    const OrderTab tab = tabs.at(index);
    if (tab.items.isEmpty()) {
        cart.closeTab(index);
        return;
    }
    QPointer<SalesScreen> self(this);
    const std::optional<PosUser> who = SupervisorAuthDialog::ensurePermission(this, QStringLiteral("ANNULATION DE TICKET"),
        QStringLiteral("Autorisation requise pour annuler le ticket ") + tab.title + QStringLiteral(" et ses articles."),
        QStringLiteral("voidOrder"));
    if (!who || !self)
        return;
    // The position is looked up again by id: if ticket 0 closes during the question, the one asked
    // about moves from 2 to 1, and closing the old index would cancel another customer's order. A
    // ticket already gone gives -1 and nothing is journaled.
    const int now = [&] {
        const QList<OrderTab> current = cart.tabs();
        for (int i = 0; i < current.size(); ++i)
            if (current[i].id == tab.id)
                return i;
        return -1;
    }();
    if (now < 0)
        return;
    journalVoidedTicket(this, tab, QStringLiteral(" · Ticket fermé avec "), *who);
    SoundService::instance().playDelete();
    cart.closeTab(now);
}

// ----- openers gated by a right

void SalesScreen::_openSettingsDialog(int initialTab)
{
    AuthProvider* auth = AuthProvider::of(this);
    int tab = initialTab;
    QPointer<SalesScreen> self(this);
    const SalesScreenOpeners& openers = SalesScreenOpeners::current();
    // An operator who may manage users but not change settings is taken from tab 1 straight to tab
    // 8, without a supervisor question. Other requests go through ensurePermission, where tab 8
    // asks for manageUsers and any other tab for changeSettings.
    if (tab == 1 && auth && !auth->hasPermission(QStringLiteral("changeSettings")) && auth->hasPermission(QStringLiteral("manageUsers"))) {
        tab = 8;
    } else {
        const bool users = tab == 8;
        const std::optional<PosUser> who = SupervisorAuthDialog::ensurePermission(this,
            users ? QStringLiteral("Gestion des Utilisateurs") : QStringLiteral("Accès Paramètres"),
            users ? QStringLiteral("Autorisation requise pour gérer les utilisateurs et droits d'accès.")
                  : QStringLiteral("Autorisation requise pour modifier les paramètres de la caisse."),
            users ? QStringLiteral("manageUsers") : QStringLiteral("changeSettings"));
        if (!who || !self)
            return;
    }
    if (openers.settings)
        openers.settings(this, tab);
    else
        reportUnavailable("settings");
}

// Asks for the accessManagement right first, so a missing opener is reported only to someone
// allowed to use the screen.
void SalesScreen::_openPurchaseOrderDialog()
{
    QPointer<SalesScreen> self(this);
    const std::optional<PosUser> who = SupervisorAuthDialog::ensurePermission(this, QStringLiteral("BONS DE COMMANDE"),
        QStringLiteral("Autorisation requise pour gérer les bons de commande fournisseurs."), QStringLiteral("accessManagement"));
    if (!who || !self)
        return;
    const SalesScreenOpeners& openers = SalesScreenOpeners::current();
    if (openers.purchaseOrders)
        openers.purchaseOrders(this);
    else
        reportUnavailable("purchase orders");
}
