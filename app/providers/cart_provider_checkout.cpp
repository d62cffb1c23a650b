#include "cart_provider.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

#include <QUuid>

#include "core/database/pos_database.h"
#include "core/database/sales_store.h"
#include "core/database/fiscal_store.h"
#include "models/billiard_session.h"
#include "models/split_share_lines.h"
#include "providers/cart_paid_games.h"
#include "providers/settings_provider.h"
#include "providers/ticket_vat.h"
#include "utils/log.h"
#include "utils/money.h"
#include "utils/rounding.h"

namespace {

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

bool isBlank(const std::optional<QString>& text)
{
    return !text || text->trimmed().isEmpty();
}

std::optional<QString> nonBlank(const std::optional<QString>& text)
{
    return isBlank(text) ? std::nullopt : text;
}

} // namespace

QList<CartItem> CartProvider::_checkoutLines(const OrderTab& tab, bool exempt, double deliveryFee, double serviceCharge) const
{
    const CartSettings s = settings();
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
    const auto rateFor = [&](double channelRate) { return exempt ? 0.0 : (s.useServiceChannelVat ? channelRate : s.defaultVatRate); };
    if (deliveryFee > Money::kTolerance && !hasRef(lines, QStringLiteral("FRAIS-LIVRAISON")))
        lines.append(SplitShareLines::synthetic(-9850, QStringLiteral("FRAIS-LIVRAISON"), QStringLiteral("Frais de livraison"), QStringLiteral("Livraison"),
            deliveryFee, rateFor(s.deliveryVatRate)));
    if (serviceCharge > Money::kTolerance && !hasRef(lines, QStringLiteral("FRAIS-SERVICE")))
        lines.append(SplitShareLines::synthetic(-9851, QStringLiteral("FRAIS-SERVICE"), QStringLiteral("Frais de service") + serviceSuffix(s.serviceChargePercent),
            QStringLiteral("Service"), serviceCharge, rateFor(s.dineInVatRate)));
    return lines;
}

QList<CartItem> CartProvider::_prorateLoyaltyDiscountOnItems(const QList<CartItem>& lines, double amount)
{
    if (amount <= Money::kTolerance || lines.isEmpty())
        return lines;
    // The articles take the discount: the service charge and the delivery fee stay what the
    // ticket, the A4 invoice and the shift's figures say they are. Only a discount beyond the
    // articles reaches them.
    const auto fee = [](const CartItem& line) { return line.product.ref == u"FRAIS-SERVICE" || line.product.ref == u"FRAIS-LIVRAISON"; };
    QList<int> eligible;
    double sum = 0;
    for (const bool withFees : { false, true }) {
        eligible.clear();
        sum = 0;
        for (int i = 0; i < lines.size(); ++i) {
            const double total = lines.at(i).totalTtc();
            if (total > Money::kTolerance && lines.at(i).quantity > 0.0001 && (withFees || !fee(lines.at(i)))) {
                eligible.append(i);
                sum += total;
            }
        }
        if (sum >= amount - Money::kTolerance)
            break;
    }
    if (eligible.isEmpty() || sum <= Money::kTolerance)
        return lines;
    const double applied = std::clamp(amount, 0.0, sum);
    double remaining = applied;
    QList<CartItem> result = lines;
    for (int k = 0; k < eligible.size(); ++k) {
        CartItem& line = result[eligible.at(k)];
        const double total = line.totalTtc();
        double share = k == eligible.size() - 1 ? remaining : Rounding::cents(total / sum * applied);
        share = std::min({ share, total, remaining });
        remaining = Rounding::cents(remaining - share);
        const double newTotal = std::clamp(total - share, 0.0, total);
        const double unit = line.unitPriceTtc;
        const double perUnit = std::clamp(unit - newTotal / line.quantity, 0.0, std::max(0.0, unit));
        line.discountType = DiscountType::amount;
        line.discountAmount = perUnit;
        line.discountPercent = unit > 0.0001 ? std::clamp(perUnit / unit * 100, 0.0, 100.0) : 0.0;
    }
    return result;
}

CheckoutSettings CheckoutSettings::from(const SettingsProvider& settings)
{
    CheckoutSettings s;
    s.stationCode = settings.stationCode();
    s.stationName = settings.stationName();
    s.multiLaneSyncViaMaster = settings.multiLaneSyncViaMaster();
    s.strictOfflineVoucherBlock = settings.strictOfflineVoucherBlock();
    s.loyaltyPointValue = settings.loyaltyPointValue();
    s.dolibarrCashAccountId = settings.dolibarrCashAccountId();
    s.keepKitchenOrderAfterPayment = settings.keepKitchenOrderAfterPayment();
    s.moveTableToCleaningAfterPay = settings.moveTableToCleaningAfterPay();
    return s;
}

CheckoutSettings CartProvider::_checkoutSettings() const
{
    return _checkout.settings ? _checkout.settings() : CheckoutSettings();
}

DeviceRole CartProvider::_checkoutDeviceRole() const
{
    return _checkout.deviceRole ? _checkout.deviceRole() : DeviceRole::masterPos;
}

QString CartProvider::_nextFiscalTicketRef(const CheckoutSettings& settings)
{
    if (_checkout.nextFiscalTicketRef)
        return _checkout.nextFiscalTicketRef(settings.stationCode);
    // The settings' own allocation, made in the file the sale is written to, so that the
    // reference sequence and the sales it numbers never live in two databases.
    return _database.fiscal().nextMonotonicFiscalRef(QStringLiteral("TK"), settings.stationCode);
}

std::optional<qint64> CartProvider::_nextCheckoutCallNumber()
{
    return _checkout.nextDailyCallNumber ? _checkout.nextDailyCallNumber() : std::nullopt;
}

bool CartProvider::_isWalkInCustomer(const Customer& customer) const
{
    if (!customer.name.trimmed().isEmpty())
        return SettingsProvider::isPassagerCustomerName(customer.name);
    const qint64 defaultClient = settings().dolibarrDefaultClientId;
    return customer.id <= 0 || (defaultClient >= 1 && customer.id == defaultClient);
}

void CartProvider::_fillStationFields(SaleOrder& order, const OrderTab& tab, const CheckoutSettings& settings, bool secondaryViaMaster) const
{
    order.customerId = tab.selectedCustomer.id;
    order.customerName = tab.selectedCustomer.name;
    order.syncStatus = secondaryViaMaster ? QStringLiteral("pending_master") : QStringLiteral("pending");
    order.retryCount = 0;
    order.cashierName = _cashierName;
    order.tableId = tab.tableId;
    order.tableName = tab.tableName;
    order.floorName = tab.floorName;
    order.stationCode = settings.stationCode;
    order.stationName = settings.stationName;
    if (settings.dolibarrCashAccountId >= 1)
        order.originCashAccountId = settings.dolibarrCashAccountId;
    if (this->settings().isHospitalityMode) {
        order.orderType = tab.orderTypeCode();
        order.waiterName = _cashierName;
        order.guestCount = tab.guestCount;
    } else {
        order.orderType = QString();
        order.guestCount = 0;
    }
}

void CartProvider::_checkOnMaster(const SaleOrder& order, const CheckoutSettings& settings, bool redeemVoucher, bool redeemPoints,
    double pointsToRedeem, double loyaltyApplied, bool& voucherTaken, bool& pointsTaken)
{
    // A refusal by a reachable master always stops the sale; an unreachable one only when the
    // strict block asks for it.
    const auto enforce = [&](const MasterCallResult& result, const QString& fallback) {
        if (result.success || (result.offline && !settings.strictOfflineVoucherBlock))
            return;
        throw std::runtime_error((result.error && !result.error->isEmpty() ? *result.error : fallback).toStdString());
    };
    // No answer is not a refusal: the request may have reached the master and its answer been
    // lost on the way back, so the retry must be the same sale to it (which takes nothing twice).
    const auto mayHaveTaken = [](const MasterCallResult& result) { return result.success || result.offline; };
    if (redeemVoucher) {
        const QString code = order.voucherCode->trimmed();
        const MasterCallResult result = _checkout.redeemVoucherOnMaster
            ? _checkout.redeemVoucherOnMaster(code, order.id, order.voucherAmount)
            : MasterCallResult { false, true, QStringLiteral("Caisse Principale (Hub) hors-ligne pour consommer le bon.") };
        voucherTaken = voucherTaken || mayHaveTaken(result);
        enforce(result, QStringLiteral("Impossible de valider le bon d'avoir auprès de la Caisse Principale."));
    }
    if (redeemPoints) {
        MasterLoyaltyRequest request;
        request.cashierName = _cashierName;
        request.customerId = order.customerId;
        request.note = QStringLiteral("Utilisation points fidélité (") + settings.stationCode + u')';
        request.saleId = order.id;
        request.saleRef = order.localRef;
        request.amountEquivalent = loyaltyApplied;
        request.pointsDelta = -pointsToRedeem;
        request.type = QStringLiteral("redeem");
        const MasterCallResult result = _checkout.transactLoyaltyOnMaster
            ? _checkout.transactLoyaltyOnMaster(request)
            : MasterCallResult { false, true, QStringLiteral("Hub Master hors-ligne.") };
        pointsTaken = pointsTaken || mayHaveTaken(result);
        enforce(result, QStringLiteral("Impossible de déduire les points fidélité auprès de la Caisse Principale."));
    }
}

QString CartProvider::checkoutSnapshot() const
{
    const OrderTab tab = activeTab();
    // The total as well as the lines: another station may change the delivery fee, take the
    // ticket off delivery or waive its service charge, which the sale would charge beside an
    // amount collected for the ticket as it was.
    return tab.id + u'\n' + CartItem::encodeLineList(tab.items) + u'\n' + Rounding::fixedText(tab.paidPartialAmount, 2) + u'\n'
        + QString::number(tab.selectedCustomer.id) + u'\n' + Rounding::fixedText(totalTtc(), 2);
}

SaleOrder CartProvider::completeCheckout(const CheckoutRequest& request)
{
    if (request.expectedTicket && *request.expectedTicket != checkoutSnapshot())
        throw OpenTabChangedError();
    // The tab paid is the one active now, whatever is active when the checkout ends.
    const OrderTab tab = activeTab();
    const QString paidTabId = tab.id;
    // A second click lands on the tab that replaced the paid one: an empty ticket is never a sale.
    if (tab.items.isEmpty() && !_preparedSales.contains(paidTabId))
        throw std::runtime_error("Le ticket est vide.");
    const CartSettings s = settings();
    const CheckoutSettings cs = _checkoutSettings();
    const DeviceRole role = _checkoutDeviceRole();
    const bool secondary = role == DeviceRole::secondaryPos;
    const bool viaMaster = secondary && cs.multiLaneSyncViaMaster;
    const Customer customer = tab.selectedCustomer;
    const bool walkIn = _isWalkInCustomer(customer);
    const bool exempt = isVatExempt();
    const bool hasDeposit = tab.paidPartialAmount > Money::kTolerance;
    const double deliveryFee = request.deliveryFee.value_or(tab.effectiveDeliveryFee());
    const double serviceCharge = request.serviceChargeAmount.value_or(tab.serviceChargeAmount(s));

    QList<CartItem> lines = _checkoutLines(tab, exempt, deliveryFee, serviceCharge);
    double balance = 0;
    if (hasDeposit) {
        balance = tab.remainingBalanceTtc(s);
    } else {
        for (const CartItem& line : lines)
            balance += line.totalTtc();
    }
    const double loyaltyApplied = request.loyaltyDiscountAmount > Money::kTolerance ? std::clamp(request.loyaltyDiscountAmount, 0.0, std::max(0.0, balance)) : 0.0;
    // What earlier parts of a split bill took, deducted by VAT rate, and the loyalty discount
    // spread over the articles: the lines then add up to what this ticket charges, and over all
    // the tickets of the tab each rate counts once.
    if (hasDeposit)
        lines.append(SplitShareLines::of(lines, -tab.paidPartialAmount, QStringLiteral("Acomptes déjà encaissés")));
    if (loyaltyApplied > Money::kTolerance)
        lines = _prorateLoyaltyDiscountOnItems(lines, loyaltyApplied);

    SaleOrder order;
    // What the master already took for this sale's id in an earlier attempt.
    bool voucherHeld = false;
    bool pointsHeld = false;
    const auto prepared = _preparedSales.constFind(paidTabId);
    if (prepared != _preparedSales.cend()) {
        order = *prepared;
    } else {
        const auto held = _masterHeldSales.constFind(paidTabId);
        // Points refused after the voucher was taken: the retry without them (or with fewer) is
        // still the sale that holds the voucher, or the voucher would be taken a second time.
        const bool sameAsHeld = held != _masterHeldSales.cend() && held->customerId == customer.id
            && (!held->voucherTaken
                || (held->voucherCode == request.voucherCode.value_or(QString()).trimmed()
                    && Rounding::cents(held->voucherAmount) == Rounding::cents(request.voucherAmount)))
            && (!held->pointsTaken || Rounding::cents(held->pointsToRedeem) == Rounding::cents(request.loyaltyPointsToRedeem));
        order.id = sameAsHeld ? held->saleId : QUuid::createUuid().toString(QUuid::WithoutBraces);
        if (sameAsHeld) {
            voucherHeld = held->voucherTaken;
            pointsHeld = held->pointsTaken;
        }
        order.localRef = _nextFiscalTicketRef(cs);
        order.dailyCallNumber = _nextCheckoutCallNumber();
        order.createdAt = QDateTime::currentDateTime();

        double ttc = 0;
        double ht = 0;
        if (hasDeposit) {
            const double remaining = tab.remainingBalanceTtc(s);
            ttc = std::clamp(remaining - loyaltyApplied, 0.0, remaining);
            const double cartTtc = totalTtc();
            const double ratio = cartTtc > 0.001 ? ttc / cartTtc : 1;
            ht = exempt ? ttc : totalHt() * ratio;
        } else {
            for (const CartItem& line : lines) {
                ttc += line.totalTtc();
                ht += line.totalHt();
            }
            // The payment collected the total less the points, rounded once; the lines they were
            // spread over may add up a binary unit away, across a half-centime.
            if (loyaltyApplied > Money::kTolerance)
                ttc = std::max(0.0, balance - loyaltyApplied);
            if (exempt)
                ht = ttc;
        }
        order.totalTtc = Rounding::cents(ttc);
        order.totalHt = Rounding::cents(ht);
        order.totalVat = exempt ? 0 : Rounding::cents(ticketVatOf(order.totalTtc, order.totalHt));
        order.items = lines;
        order.discountTotal = totalDiscount() + loyaltyApplied;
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
        order.tipAmount = request.tipAmount;
        order.serviceChargeAmount = serviceCharge;
        order.deliveryPhone = request.deliveryPhone ? request.deliveryPhone : tab.deliveryPhone;
        order.deliveryAddress = request.deliveryAddress ? request.deliveryAddress : tab.deliveryAddress;
        order.deliveryDriver = request.deliveryDriver ? request.deliveryDriver : tab.deliveryDriver;
        order.deliverySource = request.deliverySource ? request.deliverySource : tab.deliverySource;
        order.deliveryFee = deliveryFee;
        _fillStationFields(order, tab, cs, viaMaster);

        // The paid tab's own vehicle, not the active tab's: the two can differ by now.
        if (tab.selectedVehicle) {
            order.vehicleNote = tab.selectedVehicle->receiptSummaryNote();
        } else if ((nonBlank(tab.linkedRepairOrderId) || nonBlank(tab.linkedCakeOrderId)) && nonBlank(tab.notes)) {
            order.vehicleNote = tab.notes->trimmed();
        } else if (s.isHospitalityMode) {
            QStringList parts;
            if (tab.isTableOrder() && !tab.isPlatformDelivery())
                parts << QStringLiteral("Table %1 (%2 couv.)").arg(tab.tableName.value_or(QString()).isEmpty() ? tab.title : *tab.tableName)
                             .arg(tab.guestCount);
            else if (nonBlank(tab.callNumber))
                parts << hospitalityServiceChannelLabel(hospitalityServiceChannelFromString(tab.serviceType)) + u' ' + *tab.callNumber;
            if (tab.hasDeliveryDetails() || !isBlank(order.deliveryPhone) || !isBlank(order.deliveryAddress) || !isBlank(order.deliveryDriver)
                || !isBlank(order.deliverySource) || deliveryFee > Money::kTolerance) {
                QStringList values;
                if (!isBlank(order.deliverySource))
                    values << *order.deliverySource;
                if (!isBlank(order.deliveryPhone))
                    values << *order.deliveryPhone;
                if (!isBlank(order.deliveryDriver))
                    values << QStringLiteral("Livreur: ") + *order.deliveryDriver;
                if (!isBlank(order.deliveryAddress))
                    values << *order.deliveryAddress;
                parts << QStringLiteral("Livraison (") + values.join(QStringLiteral(" · ")) + u')';
            }
            if (hasDeposit)
                parts << QStringLiteral("Solde après acompte ") + Rounding::fixedText(tab.paidPartialAmount, 2);
            if (!parts.isEmpty())
                order.vehicleNote = parts.join(QStringLiteral(" • "));
        }
        // Kept while the write runs: a second checkout of this tab meanwhile reuses the same sale id.
        _preparedSales.insert(paidTabId, order);
    }

    const bool redeemVoucher = order.voucherAmount > Money::kTolerance && order.voucherCode && !order.voucherCode->trimmed().isEmpty();
    const bool redeemPoints = !walkIn && customer.id >= 1 && request.loyaltyPointsToRedeem > 0.005;

    SaleWriteOptions options;
    options.allowExpiredLots = request.allowExpiredLots;
    // The voucher is consumed inside the sale's own transaction, so a failed write leaves it whole.
    if (redeemVoucher) {
        options.redeemVoucherCode = order.voucherCode->trimmed();
        options.redeemVoucherAmount = order.voucherAmount;
    }
    if (!walkIn)
        options.loyaltyCustomerId = customer.id;
    options.loyaltyPointsToRedeem = request.loyaltyPointsToRedeem;
    options.loyaltyDiscountAmount = loyaltyApplied;
    options.loyaltyPointsToEarn = request.loyaltyPointsToEarn;
    options.loyaltyPointValue = cs.loyaltyPointValue;
    // A secondary till's voucher and points are the master's, taken there first.
    options.refuseShortVoucherOrPoints = !secondary;
    options.closeOpenTabId = paidTabId;
    options.expectedOpenTabVersion = tab.tabVersion;
    options.refuseRenamedTemporaryCustomer = true;
    if (tab.isTableOrder())
        options.closeOpenTableId = tab.tableId;
    options.paidGames = paidGamesOf(tab.items);
    bool voucherTaken = voucherHeld;
    bool pointsTaken = pointsHeld;
    const auto holdOnMaster = [&] {
        if (voucherTaken || pointsTaken)
            _masterHeldSales.insert(paidTabId, { order.id, customer.id, order.voucherCode.value_or(QString()).trimmed(), order.voucherAmount,
                                                 request.loyaltyPointsToRedeem, voucherTaken, pointsTaken });
    };
    try {
        if (secondary)
            _checkOnMaster(order, cs, redeemVoucher, redeemPoints, request.loyaltyPointsToRedeem, loyaltyApplied, voucherTaken, pointsTaken);
        // False: this sale id is already stored (a retry); nothing is written twice.
        _database.sales().insertSaleAtomic(order, true, options);
    } catch (const OpenTabChangedError&) {
        // The check moved on elsewhere: the cashier gets it as it now stands before paying again.
        holdOnMaster();
        _preparedSales.remove(paidTabId);
        loadPersistedOpenTabs();
        throw;
    } catch (...) {
        // Nothing was written: the tab stays open and may still change before the next attempt.
        holdOnMaster();
        _preparedSales.remove(paidTabId);
        throw;
    }

    // From here on the sale exists and its tab's row is gone: the tab is closed first, and
    // everything else is best effort, so that no failure can bring the paid tab back.
    _preparedSales.remove(paidTabId);
    _masterHeldSales.remove(paidTabId);
    _closeTabAfterSale(paidTabId, true);
    _updateLinkedOrders(tab.linkedRepairOrderId, tab.linkedCakeOrderId, order.id);
    const bool earnOnMaster = viaMaster && !walkIn && customer.id >= 1 && request.loyaltyPointsToEarn > 0.005;
    _propagateSale(order, cs, request.loyaltyPointsToEarn, earnOnMaster);
    return order;
}
