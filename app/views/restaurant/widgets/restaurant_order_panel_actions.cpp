// The order panel's actions on the whole active check: the pre-bill, the global discount,
// parking, voiding the order, splitting the bill and freeing its table.

#include "views/restaurant/widgets/restaurant_order_panel.h"

#include <exception>

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "models/sale_order.h"
#include "providers/billiard_provider.h"
#include "providers/cart_provider.h"
#include "providers/restaurant_provider.h"
#include "providers/settings_provider.h"
#include "utils/log.h"
#include "views/restaurant/billiard_time_on_check.h"
#include "views/restaurant/split_bill_dialog.h"
#include "views/restaurant/table_action_dialog.h"
#include "views/restaurant/widgets/order_panel_style.h"
#include "views/restaurant/widgets/order_reason_prompt.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/discount_dialog.h"
#include "views/widgets/pos_dialog_shell.h"

using namespace CartViews;

namespace {

// The alpha byte of the value is kept, whereas QColor's own constructor from a QRgb ignores it and
// gives an opaque colour. A constant passed here must therefore carry its alpha: 0xFF00FF00 is
// opaque green, 0x0000FF00 is fully transparent.
QColor rgb(QRgb value)
{
    return QColor::fromRgba(value);
}

// Folds an absent text into an empty one, so a single isEmpty() covers both.
QString orNone(const std::optional<QString>& text)
{
    return text.value_or(QString());
}

// The check as the operator was asked about it: its lines, their quantities and its discount. A
// tablet's dish or merge while a question is open changes it as surely as another check in front;
// a running game's time line, which follows the clock, does not.
QString checkShape(const OrderTab& tab)
{
    // The time lines of a game are filtered out before encoding, so two shapes taken a minute
    // apart during a game stay equal as long as the dishes do.
    QList<CartItem> lines;
    for (const CartItem& line : tab.items)
        if (!BilliardProvider::_isSyntheticBilliardCartItem(line))
            lines.append(line);
    // The id comes first, so two checks with identical dishes still differ. What is not listed
    // here, such as the customer or the guest count, can change during a dialog without making the
    // answer stale.
    return tab.id + u'\n' + CartItem::encodeLineList(lines) + u'\n' + QString::number(tab.globalDiscountPercent) + u'/'
        + QString::number(tab.globalDiscountAmount);
}

// Compares the check now in front with the shape taken before a dialog. Callers test that the
// panel still exists first, because the context is used for the notice; a null context gives the
// same answer without a notice.
bool sameCheckAfterDialog(QWidget* context, const CartProvider& cart, const QString& shape)
{
    if (checkShape(cart.activeTab()) == shape)
        return true;
    if (context)
        showNotice(context, lineChangedMeanwhileText(), NoticeTone::warning);
    return false;
}

} // namespace

QStringList RestaurantOrderPanel::voidReasons()
{
    return {QStringLiteral("Erreur saisie"), QStringLiteral("Client annulé"), QStringLiteral("Rupture"), QStringLiteral("Autre")};
}

QString RestaurantOrderPanel::tableShortName(const QString& name)
{
    // Compiled once, at the first call. The name is trimmed before the match because the pattern
    // is anchored at the start: "  table 12 " gives "12", "Table12" gives "12" too, and a bare
    // "Table" gives an empty string, which callers must expect.
    static const QRegularExpression leadingTable(QStringLiteral("^Table\\s*"), QRegularExpression::CaseInsensitiveOption);
    return name.trimmed().remove(leadingTable).trimmed();
}

QString RestaurantOrderPanel::freeTableLabel(const QString& shortName)
{
    // The trim drops the blank left at the end of the caption when the short name is empty.
    return (QStringLiteral("Libérer la Table ") + shortName).trimmed();
}

SaleOrder RestaurantOrderPanel::preBillRecord(const CartProvider& cart, const QString& operatorName, const std::optional<QString>& floorName)
{
    const OrderTab& tab = cart.activeTab();
    SaleOrder sale;
    sale.id = QStringLiteral("PRE-") + QString::number(QDateTime::currentMSecsSinceEpoch());
    // The reference names the table for a table check and the call number for a counter order;
    // either falls back to the check's title when it is absent.
    sale.localRef = tab.isTableOrder() ? QStringLiteral("ADDITION Table ") + tab.tableName.value_or(tab.title)
                                       : QStringLiteral("ADDITION ") + tab.callNumber.value_or(tab.title);
    sale.createdAt = QDateTime::currentDateTime();
    sale.customerId = tab.selectedCustomer.id;
    sale.customerName = tab.selectedCustomer.name;
    sale.items = tab.items;
    // Only the record's copy of the lines is changed; the cart keeps its rates. The price without
    // tax is raised to the price with tax so that both agree with a zero rate: a line at 10.00
    // without and 11.00 with tax becomes 11.00, 11.00 and 0.
    if (cart.isVatExempt()) {
        for (CartItem& line : sale.items) {
            line.vatRateOverride = 0.0;
            line.product.vatRate = 0;
            line.product.priceHt = line.product.priceTtc;
        }
    }
    // The totals of the record need not add up once a part was paid: on a check of 50.00 with
    // 20.00 already paid, the total with tax is 30.00 while the other two still sum to 50.00.
    sale.totalHt = cart.totalHt();
    sale.totalVat = cart.totalVat();
    // What is left after the parts already paid; the totals without tax stay the whole check's.
    sale.totalTtc = cart.amountDueTtc();
    sale.discountTotal = cart.totalDiscount();
    // The method is only there to fill the record: no money has been received at this point.
    sale.paymentMethod = PaymentMethodType::cash;
    sale.syncStatus = QStringLiteral("pending");
    sale.cashierName = operatorName;
    sale.waiterName = operatorName;
    sale.tableId = tab.tableId;
    sale.tableName = tab.tableName;
    sale.guestCount = tab.guestCount;
    sale.floorName = floorName;
    return sale;
}

// Works in a fixed order: game time onto the check, copy of the check, floor name, mark on the
// table, then the record and the print. The record is built from the cart itself, so it has to
// come after the time line was added.
void RestaurantOrderPanel::_handlePrintPreBill()
{
    if (!_cart)
        return;
    // The game's time is on the bill as the payment will put it there.
    if (RootHolders* h = RootHolders::of(this))
        putBilliardTimeOnActiveCheck(*h);
    // Tested after the game's time was added, so that a check holding nothing but that time still
    // gets its bill.
    if (_cart->activeTab().items.isEmpty())
        return;
    const OrderTab tab = _cart->activeTab();
    const QString who = operatorName(this);
    std::optional<QString> floorName;
    // The floor stored on the check wins; an empty one counts as missing and is looked up through
    // the table. A counter order has no table to look up, so its floor may stay unset. The table
    // id is read only once isTableOrder() has said yes.
    if (!orNone(tab.floorName).isEmpty())
        floorName = tab.floorName;
    else if (const std::optional<RestaurantTable> table = tab.isTableOrder() ? _restaurant->findTableById(*tab.tableId) : std::nullopt)
        floorName = _restaurant->floorNameForId(table->floorId);
    // A failure to mark the table is logged and goes no further: the guests still get their
    // printed bill.
    if (tab.isTableOrder()) {
        try {
            _restaurant->markTableBillRequested(*tab.tableId);
        } catch (const std::exception& error) {
            kWarning("RestaurantOrderPanel") << "table not marked for its bill:" << error.what();
        }
    }
    const SaleOrder sale = preBillRecord(*_cart, who, floorName);
    const QString name = tab.isTableOrder() ? tab.tableName.value_or(tab.title) : tab.callNumber.value_or(tab.title);
    // The print's callback can run once the panel is gone, so it holds a guarded pointer and shows
    // the success notice only if the panel is still there and shown.
    QPointer<RestaurantOrderPanel> self(this);
    TableActionDialog::printPreBillQuietly(sale, int(tab.guestCount), name, floorName, _settings->printerWidth(), "RestaurantOrderPanel",
                                           QStringLiteral("[RestaurantOrderPanel] Pre-bill print error: "), [self](bool threw) {
                                               if (!threw && self && self->stillShown())
                                                   OrderPanelStyle::showTintedNotice(self, QStringLiteral("Pré-addition imprimée sans ouverture du tiroir."),
                                                                                     rgb(OrderPanelStyle::violet), 2000);
                                           });
}

void RestaurantOrderPanel::_showGlobalDiscountDialog()
{
    if (!_cart)
        return;
    QPointer<RestaurantOrderPanel> self(this);
    // Taken before the authorisation question, so that a change made while the supervisor answers
    // is caught as well as one made during the discount dialog.
    const QString shape = checkShape(_cart->activeTab());
    // The order of these tests matters: the guarded pointer is tested before stillShown() and
    // before anything else that reads a member, since the panel may have been destroyed while the
    // question was open.
    if (!ask(this, QStringLiteral("REMISE GLOBALE SUR LA COMMANDE"), QStringLiteral("Autorisation requise pour appliquer ou modifier une remise globale."),
             QStringLiteral("applyDiscount"))
        || !self || !stillShown() || !sameCheckAfterDialog(this, *_cart, shape))
        return;
    DiscountDialogRequest request = DiscountDialog::globalRequest(*_cart, QStringLiteral("Remise globale sur l'addition"),
                                                                  QStringLiteral("Appliquée à l'ensemble des articles de la commande"));
    // The dialog's answer is for the check it was opened on: one that another station's change
    // put in front meanwhile is left as it is.
    const QPointer<CartProvider> cart(_cart);
    // The callbacks may outlive the panel, so the cart has its own guarded pointer and the raw
    // panel pointer is handed on only while the guarded one is alive. With the panel gone, the
    // discount still reaches an unchanged check; only the notice is dropped.
    request.onApply = [this, self, cart, shape](double applied, DiscountType type) {
        if (cart && sameCheckAfterDialog(self ? this : nullptr, *cart, shape))
            cart->setGlobalDiscount(type, applied);
    };
    request.onRemove = [this, self, cart, shape] {
        if (cart && sameCheckAfterDialog(self ? this : nullptr, *cart, shape))
            cart->removeGlobalDiscount();
    };
    DiscountDialog::show(this, request);
}

void RestaurantOrderPanel::_showParkDialog()
{
    if (!_cart || _cart->activeTab().items.isEmpty())
        return;
    QPointer<RestaurantOrderPanel> self(this);
    const QString shape = checkShape(_cart->activeTab());
    if (!ask(this, QStringLiteral("MISE EN ATTENTE"), QStringLiteral("Autorisation requise pour mettre une commande en attente."),
             QStringLiteral("parkOrder"))
        || !self || !stillShown() || !sameCheckAfterDialog(this, *_cart, shape))
        return;
    // A reference into the cart, read only to fill the name field. It must not be used after
    // exec(), during which the cart can change or replace the check.
    const OrderTab& tab = _cart->activeTab();
    // The dialog lives on the stack and is given the window as parent, not the panel: a panel
    // destroyed during exec() would otherwise delete its child, which the stack would then destroy
    // a second time.
    PosDialogShell dialog({QStringLiteral("Mettre la commande en attente"), QString(), QStringLiteral("pause_circle"),
                           AppTheme::accentOrangeOf(this), 440, std::nullopt, true},
                          window());
    dialog.setObjectName(QStringLiteral("orderPanelParkDialog"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 8, 16, 8);
    column->addWidget(new QLabel(QStringLiteral("Nom ou référence de la commande"), body));
    auto* field = new QLineEdit(tab.title + QStringLiteral(" - ") + tab.selectedCustomer.name, body);
    field->setObjectName(QStringLiteral("orderPanelParkName"));
    field->setMinimumHeight(48);
    column->addWidget(field);
    dialog.setBody(body);
    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->addStretch();
    QPushButton* cancel = OrderPanelStyle::footerButton(footer, QStringLiteral("Annuler"), "orderPanelParkCancel");
    styleButton(cancel, AppTheme::cardOf(this), AppTheme::textOf(this), 44, AppTheme::borderOf(this));
    QPushButton* confirm = OrderPanelStyle::footerButton(footer, QStringLiteral("Confirmer"), "orderPanelParkConfirm");
    styleButton(confirm, AppTheme::accentOrangeOf(this), Qt::white, 44, std::nullopt, true);
    row->addWidget(cancel);
    row->addWidget(confirm);
    dialog.setFooter(footer);
    connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, &dialog, &QDialog::accept);
    connect(field, &QLineEdit::returnPressed, &dialog, &QDialog::accept);
    confirm->setDefault(true);
    field->setFocus();
    // The shape is compared again because exec() runs an event loop, in which updates from other
    // stations keep arriving.
    if (dialog.exec() != QDialog::Accepted || !self || !stillShown() || !sameCheckAfterDialog(this, *_cart, shape))
        return;
    try {
        // The dialog is closed but still in scope, so its field can be read. The name goes to the
        // cart as typed, even when the field was emptied.
        _cart->parkCurrentOrder(field->text());
    } catch (const std::exception& error) {
        // Nothing was parked: the check stays open as it is.
        playError(this);
        showNotice(this, QStringLiteral("Mise en attente impossible : ") + QString::fromUtf8(error.what()), NoticeTone::error, 4000);
    }
}

// Asks up to three things in turn: the reason, the authorisation and, for a table, whether to free
// it. After each one the panel and the check's shape are verified again, and nothing is changed in
// the cart before the last answer.
void RestaurantOrderPanel::_handleVoidOrder()
{
    if (!_cart || _cart->activeTab().items.isEmpty())
        return;
    const QString who = operatorName(this);
    const QString shape = checkShape(_cart->activeTab());
    // Count and total are read once, so the reason prompt and the authorisation request quote the
    // same figures.
    const qint64 count = _cart->itemCount();
    const QString total = AppTheme::formatCurrency(_cart->totalTtc());
    QPointer<RestaurantOrderPanel> self(this);
    const std::optional<QString> reason = promptOrderReason(this, voidReasons(), QString::number(count) + QStringLiteral(" article(s) • ") + total,
                                                            QStringLiteral("Motif d'annulation de la commande"));
    if (!reason || !self || !stillShown() || !sameCheckAfterDialog(this, *_cart, shape))
        return;
    if (!ask(this, QStringLiteral("ANNULATION DE COMMANDE"),
             QStringLiteral("Annulation de la commande (") + QString::number(count) + QStringLiteral(" articles, ") + total
                 + QStringLiteral(") demandée par ") + who + QStringLiteral(" (Motif : ") + *reason + QStringLiteral(")."),
             QStringLiteral("voidOrder"))
        || !self || !stillShown() || !sameCheckAfterDialog(this, *_cart, shape))
        return;
    // A copy, because the table's id is still needed after the void has changed the cart's check.
    const OrderTab tab = _cart->activeTab();
    bool freeTable = false;
    if (tab.isTableOrder()) {
        PosDialogShell dialog({QStringLiteral("Libérer la Table ") + tab.tableName.value_or(tab.title) + QStringLiteral(" ?"), QString(),
                               QStringLiteral("table_restaurant"), rgb(OrderPanelStyle::red), 460, std::nullopt, true},
                              window());
        dialog.setObjectName(QStringLiteral("orderPanelVoidTableQuestion"));
        auto* body = new QLabel(QStringLiteral("Les articles vont être annulés (avec avis cuisine si déjà envoyés). Souhaitez-vous également libérer "
                                               "la table sur le plan de salle ?"));
        body->setWordWrap(true);
        body->setContentsMargins(16, 12, 16, 12);
        dialog.setBody(body);
        auto* footer = new QWidget;
        auto* row = new QHBoxLayout(footer);
        QPushButton* keep = OrderPanelStyle::footerButton(footer, QStringLiteral("Garder la table occupée"), "orderPanelVoidKeepTable");
        styleButton(keep, AppTheme::cardOf(this), AppTheme::textOf(this), 48, AppTheme::borderOf(this));
        // The doubled ampersand is Qt's escape for a button text: it shows as a single one instead
        // of marking a shortcut letter.
        QPushButton* release = OrderPanelStyle::footerButton(footer, QStringLiteral("Vider && Libérer la table"), "orderPanelVoidFreeTable");
        styleButton(release, rgb(OrderPanelStyle::green), Qt::white, 48, std::nullopt, true);
        row->addWidget(keep, 1);
        row->addWidget(release, 1);
        dialog.setFooter(footer);
        // Rejecting this dialog does not cancel the void. It only keeps the table occupied, and
        // closing the dialog by a rejection counts as the same answer; by now the reason and the
        // authorisation have been given.
        connect(keep, &QPushButton::clicked, &dialog, &QDialog::reject);
        connect(release, &QPushButton::clicked, &dialog, &QDialog::accept);
        // The default is the choice that leaves the table as it is, so a stray Return does not
        // free it.
        keep->setDefault(true);
        keep->setFocus();
        freeTable = dialog.exec() == QDialog::Accepted;
        if (!self || !stillShown() || !sameCheckAfterDialog(this, *_cart, shape))
            return;
    }
    // A game still running on the table is not one of the check's dishes: its time line stays out
    // of the void, and freeing the table goes through the table's own question, which counts the
    // game as owed, asks the supervisor for it and ends it (its time would go on the next party's check).
    RootHolders* h = RootHolders::of(this);
    const std::optional<BilliardSession> game = h && tab.isTableOrder() ? runningBilliardGame(*h, *tab.tableId) : std::nullopt;
    if (game) {
        // Runs from the last line to the first because each removal shifts the lines behind it.
        // With a dish at 0 and time lines at 1 and 2, it removes 2, then 1, and no index is
        // skipped.
        for (int i = int(_cart->items().size()) - 1; i >= 0; --i)
            if (BilliardProvider::_isSyntheticBilliardCartItem(_cart->items().at(i)))
                _cart->removeItem(i);
    }
    // The void frees the table itself only when no game runs on it; otherwise the table is kept
    // here and handled just below.
    _cart->voidCurrentOrderWithKitchenAlert(freeTable && !game, who, *reason);
    if (freeTable && game) {
        // The amount passed is 0 because the dishes have just been voided. If the table's question
        // is refused, the void stands and the panel stays in front.
        const std::optional<RestaurantTable> table = _restaurant->findTableById(*tab.tableId);
        if (table && TableActionDialog::confirmAndClearTable(*_cart, this, *_restaurant, *table, 0) && self && stillShown()
            && _onReturnToFloorPlan)
            _onReturnToFloorPlan();
    }
}

void RestaurantOrderPanel::_handleFreeCurrentTable(const OrderTab& given)
{
    // A copy: the check named may be the cart's own, which freeing the table drops.
    const OrderTab tab = given;
    if (!_cart || !tab.isTableOrder())
        return;
    playClick(this);
    const QString tableId = *tab.tableId;
    const std::optional<RestaurantTable> table = _restaurant->findTableById(tableId);
    // What is owed comes from the check when it has lines, else from the amount the table itself
    // carries, else it is zero. An empty check on a table showing 18.50 is thus treated as 18.50
    // unpaid.
    const double unpaid = !tab.items.isEmpty() ? tab.remainingBalanceTtc(_cart->settings()) : table ? table->totalAmount : 0.0;
    QPointer<RestaurantOrderPanel> self(this);
    try {
        if (!table) {
            // For a table the restaurant state does not know, the authorisation is asked here. The
            // margin absorbs rounding: a remainder of 0.004 frees the table without a question,
            // 0.02 asks.
            if (unpaid > 0.01
                && (!ask(this, QStringLiteral("LIBÉRER UNE TABLE"),
                         QStringLiteral("Libérer une table avec commande en cours (") + AppTheme::formatCurrency(unpaid) + QStringLiteral(")."),
                         QStringLiteral("voidOrder"))
                    || !self || !stillShown()))
                return;
            // The check is dropped before the table is cleared: if the first call throws, the
            // second is skipped and the table is not shown as free while its check remains.
            _cart->clearTableTab(tableId);
            _restaurant->clearTable(tableId);
        } else if (!TableActionDialog::confirmAndClearTable(*_cart, this, *_restaurant, *table, unpaid)) {
            // A refusal ends quietly, with neither the notice nor the return to the floor plan.
            return;
        }
    } catch (const std::exception& error) {
        kWarning("RestaurantOrderPanel") << "table not freed:" << error.what();
        // The exception may arrive after a dialog was open, so the panel is tested before it shows
        // the error.
        if (self && stillShown())
            showNotice(this, QStringLiteral("Libération de la table impossible : ") + QString::fromUtf8(error.what()), NoticeTone::error, 4000);
        return;
    }
    if (!self || !stillShown())
        return;
    // The table's own name is preferred, then the one on the check, then the title. "Table 12" is
    // shortened to "12", so the notice does not say "Table" twice; an empty short name leaves out
    // its blank as well.
    const QString shortName = tableShortName(table && !table->name.isEmpty() ? table->name : tab.tableName.value_or(tab.title));
    OrderPanelStyle::showTintedNotice(this,
                                      QStringLiteral("Table ") + (shortName.isEmpty() ? QString() : shortName + u' ')
                                          + QStringLiteral("libérée et remise en Libre."),
                                      rgb(OrderPanelStyle::green), 2000);
    // Kept last because the callback leaves this view; nothing of the panel is touched after it.
    if (_onReturnToFloorPlan)
        _onReturnToFloorPlan();
}

SplitBillDialog* RestaurantOrderPanel::_showSplitBillDialog()
{
    // Callers must allow for a null result, which a panel without a cart gives as well.
    return _cart ? SplitBillDialog::openForActiveCheck(*_cart, _restaurant, window()) : nullptr;
}
