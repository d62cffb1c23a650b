#include "cart_provider.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include <QUuid>

#include "core/database/pos_database.h"
#include "utils/log.h"
#include "utils/rounding.h"

namespace {

CartItem feeLine(qint64 id, const QString& ref, const QString& label, const QString& category, double fee, double rate)
{
    Product product;
    product.id = id;
    product.ref = ref;
    product.label = label;
    product.category = category;
    product.vatRate = rate;
    product.priceTtc = fee;
    product.priceHt = rate > 0 ? fee / (1 + rate / 100) : fee;
    product.stockReel = 999;
    product.isService = 1;
    CartItem::Init init;
    init.customUnitPriceTtc = fee;
    init.vatRateOverride = rate;
    init.lineId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return CartItem(product, 1, init);
}

bool hasRef(const QList<CartItem>& lines, const QString& ref)
{
    return std::any_of(lines.cbegin(), lines.cend(), [&](const CartItem& line) { return line.product.ref == ref; });
}

QString serviceSuffix(double percent)
{
    if (percent <= 0.005)
        return QString();
    if (std::abs(percent - std::round(percent)) >= 0.01)
        return QStringLiteral(" (") + Rounding::fixedText(percent, 1) + QStringLiteral("%)");
    return QStringLiteral(" (%1%)").arg(qint64(std::round(percent)));
}

std::optional<QString> nonBlank(const std::optional<QString>& text)
{
    return text && !text->trimmed().isEmpty() ? text : std::nullopt;
}

} // namespace

SaleOrder CartProvider::completeCheckout(const CheckoutRequest& request)
{
    // The tab paid is the one active now, whatever is active when the checkout ends.
    const QString paidTabId = activeTab().id;
    const OrderTab tab = activeTab();
    // A second click lands on the tab that replaced the paid one: an empty ticket is never a sale.
    if (tab.items.isEmpty() && !_preparedSales.contains(paidTabId))
        throw std::runtime_error("Le ticket est vide.");
    const CartSettings s = settings();

    SaleOrder order;
    const auto prepared = _preparedSales.constFind(paidTabId);
    if (prepared != _preparedSales.cend()) {
        order = *prepared;
    } else {
        const bool hasDeposit = tab.paidPartialAmount > 0.005;
        const double deliveryFee = request.deliveryFee.value_or(tab.effectiveDeliveryFee());
        const double serviceCharge = request.serviceChargeAmount.value_or(tab.serviceChargeAmount(s));
        const bool exempt = isVatExempt();

        order.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        order.localRef = _checkout.nextFiscalTicketRef ? _checkout.nextFiscalTicketRef() : order.id.left(8).toUpper();
        order.dailyCallNumber = _checkout.nextDailyCallNumber ? _checkout.nextDailyCallNumber() : std::nullopt;
        order.createdAt = QDateTime::currentDateTime();

        QList<CartItem> lines;
        for (const CartItem& line : tab.items) {
            if (!exempt) {
                lines.append(line);
                continue;
            }
            CartItem copy = line;
            copy.product.vatRate = 0;
            copy.product.priceHt = copy.product.priceTtc;
            copy.vatRateOverride = 0.0;
            lines.append(copy);
        }
        const auto rateFor = [&](double channelRate) {
            return exempt ? 0.0 : (s.useServiceChannelVat ? channelRate : s.defaultVatRate);
        };
        if (deliveryFee > 0.005 && !hasRef(lines, QStringLiteral("FRAIS-LIVRAISON")))
            lines.append(feeLine(-9850, QStringLiteral("FRAIS-LIVRAISON"), QStringLiteral("Frais de livraison"), QStringLiteral("Livraison"),
                                 deliveryFee, rateFor(s.deliveryVatRate)));
        if (serviceCharge > 0.005 && !hasRef(lines, QStringLiteral("FRAIS-SERVICE")))
            lines.append(feeLine(-9851, QStringLiteral("FRAIS-SERVICE"), QStringLiteral("Frais de service") + serviceSuffix(s.serviceChargePercent),
                                 QStringLiteral("Service"), serviceCharge, rateFor(s.dineInVatRate)));

        double ttc = 0;
        double ht = 0;
        for (const CartItem& line : lines) {
            ttc += line.totalTtc();
            ht += line.totalHt();
        }
        if (hasDeposit) {
            const double remaining = tab.remainingBalanceTtc(s);
            const double cartTtc = totalTtc();
            ttc = remaining;
            const double ratio = cartTtc > 0.001 ? ttc / cartTtc : 1;
            ht = exempt ? ttc : totalHt() * ratio;
        } else if (exempt) {
            ht = ttc;
        }
        order.totalTtc = Rounding::cents(ttc);
        order.totalHt = Rounding::cents(ht);
        order.totalVat = exempt ? 0 : std::clamp(Rounding::cents(order.totalTtc - order.totalHt), 0.0, std::max(0.0, order.totalTtc));
        order.items = lines;
        order.discountTotal = totalDiscount();
        order.customerId = tab.selectedCustomer.id;
        order.customerName = tab.selectedCustomer.name;
        order.paymentMethod = request.method;
        order.amountPaid = request.amountPaid;
        order.cashAmount = request.cashAmount;
        order.changeGiven = request.changeGiven;
        order.cardAmount = request.cardAmount;
        order.creditAmount = request.creditAmount;
        order.mealVoucherAmount = request.mealVoucherAmount;
        order.checkAmount = request.checkAmount;
        order.transferAmount = request.transferAmount;
        order.mobilePayAmount = request.mobilePayAmount;
        order.voucherAmount = request.voucherAmount;
        order.voucherCode = request.voucherCode;
        order.paymentMetaJson = request.paymentMetaJson;
        order.tpeAuthNumber = request.tpeAuthNumber;
        order.cashierName = _cashierName;
        order.tableId = tab.tableId;
        order.tableName = tab.tableName;
        order.floorName = tab.floorName;
        order.tipAmount = request.tipAmount;
        order.serviceChargeAmount = serviceCharge;
        order.deliveryPhone = request.deliveryPhone ? request.deliveryPhone : tab.deliveryPhone;
        order.deliveryAddress = request.deliveryAddress ? request.deliveryAddress : tab.deliveryAddress;
        order.deliveryDriver = request.deliveryDriver ? request.deliveryDriver : tab.deliveryDriver;
        order.deliverySource = request.deliverySource ? request.deliverySource : tab.deliverySource;
        order.deliveryFee = deliveryFee;
        if (!_checkout.stationCode.isEmpty())
            order.stationCode = _checkout.stationCode;
        if (!_checkout.stationName.isEmpty())
            order.stationName = _checkout.stationName;
        if (s.isHospitalityMode) {
            order.orderType = tab.isTableOrder() ? QStringLiteral("dineIn") : tab.serviceType;
            order.waiterName = _cashierName;
            order.guestCount = tab.guestCount;
            QStringList parts;
            if (tab.isTableOrder())
                parts << QStringLiteral("Table %1 (%2 couv.)").arg(tab.tableName.value_or(QString()).isEmpty() ? tab.title : *tab.tableName)
                             .arg(tab.guestCount);
            else if (nonBlank(tab.callNumber))
                parts << hospitalityServiceChannelLabel(hospitalityServiceChannelFromString(tab.serviceType)) + u' ' + *tab.callNumber;
            if (hasDeposit)
                parts << QStringLiteral("Solde après acompte ") + Rounding::fixedText(tab.paidPartialAmount, 2);
            if (!parts.isEmpty())
                order.vehicleNote = parts.join(QStringLiteral(" • "));
        } else if ((nonBlank(tab.linkedRepairOrderId) || nonBlank(tab.linkedCakeOrderId)) && nonBlank(tab.notes)) {
            order.vehicleNote = tab.notes->trimmed();
        }
        // Kept before the write: a retry after any failure reuses the same sale id.
        _preparedSales.insert(paidTabId, order);
    }

    SaleWriteOptions options;
    options.allowExpiredLots = request.allowExpiredLots;
    // The voucher is consumed inside the sale's own transaction, so a failed write leaves it whole.
    if (order.voucherAmount > 0.005 && order.voucherCode && !order.voucherCode->trimmed().isEmpty()) {
        options.redeemVoucherCode = order.voucherCode->trimmed();
        options.redeemVoucherAmount = order.voucherAmount;
    }
    // False: this sale id is already stored (a retry); nothing is written twice.
    try {
        _database.insertSaleAtomic(order, true, options);
    } catch (...) {
        // Nothing was written: the tab stays open and may still change before the next attempt.
        _preparedSales.remove(paidTabId);
        throw;
    }

    // From here on the sale exists: everything else is best effort and never fails the checkout.
    _preparedSales.remove(paidTabId);
    const int index = indexOfTab(paidTabId);
    if (index >= 0) {
        const OrderTab paid = _tabs.at(index);
        _deletePersistedTabAsync(paid.id, paid.tableId);
        if (_tabs.size() < 2) {
            _resetSingleTabFields(_tabs[0]);
            _lastErrorMessage.reset();
            _lastErrorTitle.reset();
        } else {
            _tabs.removeAt(index);
            if (_activeTabIndex >= _tabs.size())
                _activeTabIndex = int(_tabs.size()) - 1;
        }
    }
    notify();
    if (_checkout.broadcastSale) {
        try {
            _checkout.broadcastSale(order);
        } catch (const std::exception& error) {
            kDebug("CartProvider") << "sale broadcast failed:" << error.what();
        }
    }
    return order;
}
