// One part of a split bill.
//
// Where the tab's real lines are recorded: a line is written, with its stock, serials and VAT
// rate, exactly once, on the ticket that takes it off the tab. An article part takes the lines it
// pays. An amount part (equal share, free amount) takes none: while the tab stays open its ticket
// holds one "SPLIT-PART" line per VAT rate of the tab, each the part's share of that rate, and
// moves no stock. The part that closes the tab (or a full checkout after amount parts) holds the
// lines still on the tab plus, per rate, a negative "SPLIT-PART" line deducting what the earlier
// amount parts took. Over all the tickets of one tab the stock of each line therefore moves once,
// and the amounts and VAT by rate add up to the tab's, as long as the tab's lines are not changed
// between two amount parts (shares are taken on the tab as it stands at each part).

#include "cart_provider.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <QUuid>

#include "core/database/pos_database.h"
#include "models/split_share_lines.h"
#include "providers/cart_paid_games.h"
#include "utils/money.h"
#include "core/database/sales_store.h"
#include "utils/number_text.h"
#include "utils/rounding.h"

namespace {

// The paid quantities leave the tab, highest index first so that a removal does not shift the
// lines still to process; an amount is recorded as already paid.
void applyPartToTab(OrderTab& tab, const PartialSplitRequest& request, double amount)
{
    if (!request.removePaidItemsFromTab || !request.qtyToRemoveByIndex) {
        tab.paidPartialAmount += amount;
        return;
    }
    QList<int> indices = request.qtyToRemoveByIndex->keys();
    std::sort(indices.begin(), indices.end(), std::greater<int>());
    for (const int index : indices) {
        if (index < 0 || index >= tab.items.size())
            continue;
        const double quantity = request.qtyToRemoveByIndex->value(index, 0);
        if (!(quantity > 0.000001))
            continue;
        CartItem& line = tab.items[index];
        if (quantity >= line.quantity - 0.000001) {
            tab.items.removeAt(index);
            continue;
        }
        line.quantity -= quantity;
        if (line.sentToKitchenQty > line.quantity)
            line.sentToKitchenQty = line.quantity;
    }
    if (tab.items.isEmpty())
        tab.selectedItemIndex = -1;
    else if (tab.selectedItemIndex >= tab.items.size())
        tab.selectedItemIndex = int(tab.items.size()) - 1;
}

// The lines the quantities of the map take off the tab, for a caller that gave none.
QList<CartItem> linesTakenByMap(const OrderTab& tab, const QHash<int, double>& quantities)
{
    QList<int> indices = quantities.keys();
    std::sort(indices.begin(), indices.end());
    QList<CartItem> taken;
    for (const int index : indices) {
        const double quantity = quantities.value(index, 0);
        if (index < 0 || index >= tab.items.size() || !(quantity > 0.000001))
            continue;
        CartItem copy = tab.items.at(index);
        copy.quantity = std::min(quantity, copy.quantity);
        taken.append(copy);
    }
    return taken;
}

// An in-memory key of a part on a tab as it stands: equal only for the same call repeated on an
// unchanged tab.
QString partFingerprint(const OrderTab& tab, const PartialSplitRequest& request)
{
    QStringList parts { tab.id, CartItem::encodeLineList(tab.items), NumberText::real(tab.paidPartialAmount),
        CartItem::encodeLineList(request.paidItems), enumName(request.method), request.removePaidItemsFromTab ? QStringLiteral("1") : QStringLiteral("0"),
        request.label, NumberText::real(request.amountPaid), NumberText::real(request.cardAmount), NumberText::real(request.cashAmount),
        NumberText::real(request.mealVoucherAmount), NumberText::real(request.partAmount), request.tpeAuthNumber.value_or(QString()) };
    if (request.qtyToRemoveByIndex) {
        QList<int> indices = request.qtyToRemoveByIndex->keys();
        std::sort(indices.begin(), indices.end());
        for (const int index : indices)
            parts << QString::number(index) + u'=' + NumberText::real(request.qtyToRemoveByIndex->value(index));
    }
    return parts.join(QChar(0x1f));
}

} // namespace

SaleOrder CartProvider::completePartialSplitCheckout(const PartialSplitRequest& request)
{
    // The tab this part pays is the one active now; it is found again by its id afterwards.
    const OrderTab tab = activeTab();
    const QString tabId = tab.id;
    const double amount = request.partAmount;
    if (!(amount > Money::kTolerance))
        throw std::runtime_error("Le montant de la part doit être supérieur à zéro.");
    const CartSettings s = settings();
    const CheckoutSettings cs = _checkoutSettings();
    const bool viaMaster = _checkoutDeviceRole() == DeviceRole::secondaryPos && cs.multiLaneSyncViaMaster;
    const bool exempt = s.isVatDisabledForCustomer(tab.selectedCustomer.id, tab.selectedCustomer.name);
    const bool takesLines = request.removePaidItemsFromTab && request.qtyToRemoveByIndex.has_value();

    OrderTab after = tab;
    applyPartToTab(after, request, amount);
    const bool closes = after.items.isEmpty() || after.remainingBalanceTtc(s) <= 0.01;

    QList<CartItem> lines;
    double totalHt = 0;
    if (takesLines) {
        OrderTab paid = tab;
        paid.items = request.paidItems.isEmpty() ? linesTakenByMap(tab, *request.qtyToRemoveByIndex) : request.paidItems;
        // The part that takes the last lines takes the check's delivery fee and service charge too:
        // nothing else would ever charge them. Any other part takes the service charge on its own
        // articles, which the check's charge no longer counts once they leave it.
        const bool last = after.items.isEmpty();
        double articles = 0;
        for (const CartItem& line : paid.items)
            articles += line.totalTtc();
        lines = _checkoutLines(paid, exempt, last ? tab.effectiveDeliveryFee() : 0,
            last ? tab.serviceChargeAmount(s) : tab.serviceChargeAmountForItems(s, articles));
        double t = 0;
        double h = 0;
        for (const CartItem& line : lines) {
            t += line.totalTtc();
            h += line.totalHt();
        }
        totalHt = exempt ? amount : (t > 0.001 ? amount * std::clamp(h / t, 0.0, 1.0) : amount);
    } else {
        const double t = tab.totalTtc(s);
        const double h = exempt ? t : tab.totalHt(s);
        const double ratio = t > 0.001 && !exempt ? std::clamp(h / t, 0.0, 1.0) : 1.0;
        totalHt = exempt ? amount : ratio * amount;
        const double vat = exempt ? 0.0 : std::clamp(amount - totalHt, 0.0, amount);
        const double effectiveRate = !exempt && totalHt > 0.001 ? vat / totalHt * 100 : 0.0;
        if (!closes)
            lines = SplitShareLines::of(_checkoutLines(tab, exempt, tab.effectiveDeliveryFee(), tab.serviceChargeAmount(s)), amount, request.label,
                effectiveRate);
    }
    if (closes && !after.items.isEmpty())
        lines.append(_checkoutLines(after, exempt, after.effectiveDeliveryFee(), after.serviceChargeAmount(s)));
    // The earlier amount parts took their shares at the rates of the whole check: they are
    // deducted at those rates, whatever this part takes or leaves.
    if (closes && tab.paidPartialAmount > Money::kTolerance) {
        lines.append(SplitShareLines::of(_checkoutLines(tab, exempt, tab.effectiveDeliveryFee(), tab.serviceChargeAmount(s)), -tab.paidPartialAmount,
            QStringLiteral("Acomptes déjà encaissés")));
        // Its VAT is that of the lines it holds, net of the deductions: with the shares' VAT of
        // the earlier parts, the tickets then declare the check's VAT, not that of this part's articles.
        if (!exempt) {
            double t = 0;
            double h = 0;
            for (const CartItem& line : lines) {
                t += line.totalTtc();
                h += line.totalHt();
            }
            if (t > 0.001)
                totalHt = amount * std::clamp(h / t, 0.0, 1.0);
        }
    }

    const QString fingerprint = partFingerprint(tab, request);
    SaleOrder order;
    const auto prepared = _preparedSplitParts.constFind(tabId);
    if (prepared != _preparedSplitParts.cend() && prepared->fingerprint == fingerprint) {
        order = prepared->order;
    } else {
        order.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        order.localRef = _nextFiscalTicketRef(cs);
        order.dailyCallNumber = _nextCheckoutCallNumber();
        order.createdAt = QDateTime::currentDateTime();
        order.items = lines;
        order.totalTtc = amount;
        order.totalHt = totalHt;
        order.totalVat = exempt ? 0.0 : std::clamp(amount - totalHt, 0.0, amount);
        order.discountTotal = 0;
        order.paymentMethod = request.method;
        order.amountPaid = request.amountPaid;
        order.changeGiven = std::max(0.0, request.amountPaid - amount);
        order.cashAmount = request.cashAmount;
        order.cardAmount = request.cardAmount;
        order.mealVoucherAmount = request.mealVoucherAmount;
        order.tpeAuthNumber = request.tpeAuthNumber;
        order.vehicleNote = request.label;
        _fillStationFields(order, tab, cs, viaMaster);
        // Kept until the part is stored: the same part repeated after a failure reuses this sale id.
        _preparedSplitParts.insert(tabId, { fingerprint, order });
    }

    SaleWriteOptions options;
    if (closes) {
        options.closeOpenTabId = tabId;
        if (tab.isTableOrder())
            options.closeOpenTableId = tab.tableId;
    } else {
        options.openTabRowUpdate = SaleWriteOptions::OpenTabRowUpdate { tabId, after.paidPartialAmount, CartItem::encodeLineList(after.items) };
    }
    // Every stored ticket can be changed on another station, a counter ticket as well as a table's.
    options.expectedOpenTabVersion = tab.tabVersion;
    // The part that holds a game's time ends the game in its own write, as a whole payment does.
    options.paidGames = paidGamesOf(order.items);
    try {
        // False: this part is already stored; nothing is written twice.
        _database.sales().insertSaleAtomic(order, true, options);
    } catch (const OpenTabChangedError&) {
        // The part was reckoned on a check that moved on elsewhere: it is taken again on the check
        // as it now stands.
        _preparedSplitParts.remove(tabId);
        loadPersistedOpenTabs();
        throw;
    }

    // The part is stored and its tab's row already says so: the tab follows, then the rest is
    // best effort.
    _preparedSplitParts.remove(tabId);
    const int index = indexOfTab(tabId);
    if (index >= 0) {
        applyPartToTab(_tabs[index], request, amount);
        // The sale's own commit moved the stored row on by one version.
        if (!closes && tab.tabVersion)
            _tabs[index].tabVersion = *tab.tabVersion + 1;
        if (!closes) {
            _syncBoundTableIfNeeded(tabId);
            _persistTabAsync(tabId);
            notify();
        } else {
            _closeTabAfterSale(tabId, false);
        }
    }
    // The part that settles a ticket of a repair or cake order settles the order, as a single
    // payment does; left waiting, the order would be handed to the till and charged again.
    if (closes)
        _updateLinkedOrders(tab.linkedRepairOrderId, tab.linkedCakeOrderId, order.id);
    if (closes && tab.isTableOrder())
        _releaseTableAfterSplit(*tab.tableId, order, cs);
    _propagateSale(order, cs, 0, false);
    return order;
}
