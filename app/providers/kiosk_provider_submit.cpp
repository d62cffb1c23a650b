#include "providers/kiosk_provider.h"

#include <QSet>
#include <QUuid>

#include <algorithm>

#include "core/database/pos_database.h"
#include "core/database/catalog_store.h"
#include "core/database/kitchen_store.h"
#include "core/database/hospitality_store.h"
#include "core/hardware/barcode_reference.h"
#include "core/network/lan_mesh_service.h"
#include "utils/iso_date_time.h"
#include "utils/log.h"

// The submission of a kiosk order: at the counter an open ticket to be paid at the till, by
// card a paid sale with one kitchen order per station.

namespace {

const QString kOperator = QStringLiteral("Borne Client");

QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool skipsKitchen(const Product& product)
{
    const QString station = product.kitchenStation.value_or(QString()).trimmed().toLower();
    return station == QStringLiteral("none") || station == QStringLiteral("aucune");
}

} // namespace

void KioskProvider::playErrorSound()
{
    if (_errorSound)
        _errorSound();
}

// The label of the first cart line whose article is now sold out in the kitchen. An article
// that cannot be read does not stop the order: the sale's own write judges it.
std::optional<QString> KioskProvider::soldOutLabel() const
{
    QList<qint64> ids;
    for (const CartItem& line : _cartLines)
        if (!ids.contains(line.product.id))
            ids << line.product.id;
    try {
        QSet<qint64> soldOut;
        for (const Product& stored : _db.catalog().getProductsByIds(ids))
            if (stored.is86)
                soldOut.insert(stored.id);
        for (const CartItem& line : _cartLines)
            if (soldOut.contains(line.product.id))
                return line.product.label;
    } catch (const std::exception& error) {
        kWarning("KioskProvider") << "Error reading the sold-out articles: " + QString::fromUtf8(error.what());
    }
    return std::nullopt;
}

void KioskProvider::submitOrder(KioskPaymentMethod method)
{
    // A second tap after the order went through finds the cart still shown on the success step:
    // it would take the same order again (a second ticket, or a second card sale and its stock).
    if (_cartLines.isEmpty() || _isProcessing || _step == KioskStep::success)
        return;
    const std::optional<QString> tent = _tentNumber && !_tentNumber->trimmed().isEmpty() ? std::optional(_tentNumber->trimmed()) : std::nullopt;
    if (_orderType == KioskOrderType::dineIn && _settings.requireTentNumber && !tent) {
        _step = KioskStep::tableTent;
        notify();
        return;
    }
    if (method == KioskPaymentMethod::counter && !_submit.allowCounterPay) {
        _paymentError = QStringLiteral("Le paiement au comptoir est désactivé sur cette borne. Veuillez régler par carte bancaire.");
        playErrorSound();
        notify();
        return;
    }
    if (method == KioskPaymentMethod::card && !_sales) {
        // Without the sale writer a card payment could be taken for an order that cannot be stored.
        _paymentError = QStringLiteral("Le paiement par carte n'est pas disponible sur cette borne. Veuillez régler au comptoir.");
        playErrorSound();
        notify();
        return;
    }
    // The menu on screen was read when the kiosk opened: a dish the kitchen has marked sold out
    // since then would be charged and sent to a kitchen that cannot make it.
    if (const std::optional<QString> soldOut = soldOutLabel()) {
        _paymentError = QStringLiteral("Article épuisé : ") + *soldOut + QStringLiteral(". Retirez-le de votre panier pour continuer.");
        playErrorSound();
        userActivity();
        notify();
        return;
    }
    _paymentError.reset();

    const double charged = subtotalTtc();
    bool cardApproved = false;
    if (method == KioskPaymentMethod::card && _terminal && !_terminal->isManualMode()) {
        _inactivityTimer.stop();
        _isProcessing = true;
        notify();
        const KioskTerminal::Result result = _terminal->processPayment(charged);
        _isProcessing = false;
        if (!result.approved) {
            _paymentError = result.message.trimmed().isEmpty() ? QStringLiteral("Paiement par carte refusé ou annulé sur le terminal TPE.") : result.message;
            playErrorSound();
            userActivity();
            notify();
            return;
        }
        cardApproved = true;
    }

    _paymentMethod = method;
    const QDateTime now = QDateTime::currentDateTime();
    _lastCallNumber = (_lastCallNumber % 99) + 1;
    const QString callNumber = QStringLiteral("%1").arg(_lastCallNumber, 2, 10, QLatin1Char('0'));
    const QString orderId = newUuid();
    const bool dineIn = _orderType == KioskOrderType::dineIn;
    const qint64 customerId = _submit.walkInCustomerId >= 1 ? _submit.walkInCustomerId : 0;
    const QString serviceType = dineIn ? QStringLiteral("dineIn") : QStringLiteral("takeaway");
    const QString customerName = dineIn ? QStringLiteral("Borne - Chevalet ") + tent.value_or(QStringLiteral("-")) : QStringLiteral("Borne - À Emporter #") + callNumber;
    QString reference;
    QList<CartItem> lines;
    double totalTtc = 0;

    try {
        // The reference the till scans and the sale carries: the fiscal counter never repeats,
        // where the two-digit call number comes round again after 99 orders.
        reference = _sales ? _sales->nextKioskReference()
                           : QStringLiteral("K") + now.toString(QStringLiteral("yyMMdd")) + callNumber;
        _lastOrderId = orderId;
        _lastOrderReference = reference;

        double totalHt = 0;
        for (const CartItem& cartLine : std::as_const(_cartLines)) {
            CartItem line = cartLine;
            const double rate = _submit.vatDisabledForCustomer ? 0 : (_vatRate ? _vatRate(serviceType, line.product.vatRate, customerId) : line.product.vatRate);
            line.product.vatRate = rate;
            line.product.priceHt = rate > 0 ? line.product.priceTtc / (1 + rate / 100) : line.product.priceTtc;
            line.vatRateOverride = rate;
            totalTtc += line.unitPriceDiscountedTtc() * line.quantity;
            totalHt += line.totalHt();
            lines.append(line);
        }
        const double totalVat = std::max(0.0, totalTtc - totalHt);
        const QString ticketLabel = dineIn ? QStringLiteral("Sur Place") : QStringLiteral("À Emporter");

        if (method == KioskPaymentMethod::counter) {
            // The slip's barcode carries the reference's letters and digits only, and the till
            // finds the ticket by what it scans: the ticket is kept under that same code.
            QString slipCode = barcodeReferenceOf(reference);
            if (slipCode.isEmpty())
                slipCode = reference;
            _db.hospitality().saveOpenOrderTab({
                { QStringLiteral("id"), orderId },
                { QStringLiteral("title"), QStringLiteral("Borne #") + callNumber },
                { QStringLiteral("service_type"), serviceType },
                { QStringLiteral("call_number"), slipCode },
                { QStringLiteral("waiter_name"), kOperator },
                { QStringLiteral("customer_id"), customerId },
                { QStringLiteral("customer_name"), customerName },
                { QStringLiteral("notes"), tent ? QStringLiteral("Chevalet ") + *tent : QStringLiteral("Borne Self-Service - À encaisser au comptoir") },
                { QStringLiteral("items_json"), CartItem::encodeLineList(lines) },
                { QStringLiteral("updated_at"), IsoDateTime::toText(now) },
            });
            QString error;
            if (_printing && !_printing->printKioskTicket(slipCode, lines, callNumber, ticketLabel, QStringLiteral("Au Comptoir"), totalTtc, tent, &error))
                kWarning("KioskProvider") << "Error printing kiosk counter slip: " + error;
        } else {
            SaleOrder sale;
            sale.id = orderId;
            sale.localRef = reference;
            sale.createdAt = now;
            sale.customerId = customerId;
            sale.customerName = customerName;
            sale.items = lines;
            sale.totalHt = totalHt;
            sale.totalVat = totalVat;
            sale.totalTtc = totalTtc;
            sale.paymentMethod = PaymentMethodType::card;
            sale.amountPaid = totalTtc;
            sale.cardAmount = totalTtc;
            sale.cashierName = kOperator;
            sale.waiterName = kOperator;
            sale.orderType = QStringLiteral("kiosk");
            QList<KitchenOrder> kitchenOrders;
            QList<KitchenStation> stations;
            QHash<int, QList<CartItem>> groups;
            for (const CartItem& line : std::as_const(lines)) {
                if (skipsKitchen(line.product))
                    continue;
                const KitchenStation station = _inferStation ? _inferStation(line.product, line.course) : kitchenStationFromString(line.product.kitchenStation.value_or(QString()));
                if (!stations.contains(station))
                    stations << station;
                groups[static_cast<int>(station)].append(line);
            }
            for (const KitchenStation station : std::as_const(stations)) {
                KitchenOrder order;
                order.id = stations.size() == 1 ? orderId : orderId + QLatin1Char('_') + enumName(station);
                order.orderNumber = callNumber;
                order.orderType = QStringLiteral("kiosk");
                order.tableName = dineIn ? QStringLiteral("Chevalet ") + tent.value_or(QStringLiteral("-")) : QStringLiteral("À Emporter");
                if (!dineIn)
                    order.generalNotes = QStringLiteral("À Emporter");
                else if (tent)
                    order.generalNotes = QStringLiteral("Chevalet: ") + *tent;
                order.serverName = kOperator;
                order.createdAt = now;
                order.tentNumber = tent;
                order.station = station;
                // Paid at the kiosk before the kitchen sees it: the till's kitchen queue would
                // otherwise tell the cashier it still awaits payment.
                order.isPaid = true;
                order.saleId = orderId;
                for (const CartItem& line : groups.value(static_cast<int>(station)))
                    order.items.push_back(KitchenOrderItem::fromCartLine(line, line.quantity, newUuid(), order.id, station));
                kitchenOrders.append(order);
            }
            try {
                _sales->insertCardOrder(sale, kitchenOrders, [this](const KitchenOrder& order) { _db.kitchen().saveKitchenOrder(order); });
            } catch (const std::exception& error) {
                if (cardApproved) {
                    recordUnstoredCardOrder(orderId, lines, reference, customerName, customerId, serviceType, totalTtc, QString::fromUtf8(error.what()));
                    return;
                }
                throw;
            }
            if (!_submit.isMasterPos)
                LanMeshService::instance().broadcastEvent(QStringLiteral("SALE_SUBMITTED"), sale.toMap());
            for (const KitchenOrder& order : std::as_const(kitchenOrders)) {
                const QString stationName = enumName(order.station.value_or(KitchenStation::all));
                QString error;
                if (_submit.kitchenAutoPrint && _printing && !_printing->printKitchenTicket(order, stationName, &error))
                    kWarning("KioskProvider") << "Error printing kitchen ticket (" + stationName + "): " + error;
            }
            QString error;
            if (_printing && !_printing->printKioskTicket(reference, lines, callNumber, ticketLabel, QStringLiteral("Carte Bancaire"), totalTtc, tent, &error))
                kWarning("KioskProvider") << "Error printing kiosk ticket: " + error;
        }
    } catch (const std::exception& error) {
        kWarning("KioskProvider") << "Error submitting kiosk order: " + QString::fromUtf8(error.what());
        if (cardApproved) {
            recordUnstoredCardOrder(orderId, lines.isEmpty() ? _cartLines : lines, reference, customerName, customerId, serviceType, totalTtc > 0 ? totalTtc : charged,
                QString::fromUtf8(error.what()));
            return;
        }
        // Nothing was charged here: the customer must see that the order did not go through,
        // not a screen that stays as it was while no ticket is printed and no order is kept.
        // A card taken on a terminal in manual mode is not offered again: the staff settle it.
        _paymentError = method == KioskPaymentMethod::card
            ? QStringLiteral("Votre commande n'a pas pu être enregistrée. Veuillez appeler un membre du personnel.")
            : QStringLiteral("Votre commande n'a pas pu être enregistrée. Veuillez réessayer ou appeler un membre du personnel.");
        playErrorSound();
        notify();
        return;
    }
    if (_beep)
        _beep();
    enterSuccess();
}

// A card payment the terminal approved but whose order could not be stored: the order is kept
// as an open counter ticket that says so, for the staff to settle without charging again, and
// the customer is asked to call them. It is kept under this order's own id: the id of the
// order before it may still name that customer's open counter ticket.
void KioskProvider::recordUnstoredCardOrder(const QString& orderId, const QList<CartItem>& lines, const QString& reference, const QString& customerName, qint64 customerId,
    const QString& serviceType, double totalTtc, const QString& error)
{
    kWarning("KioskProvider") << "Card payment approved but the order was not stored: " + error;
    try {
        _db.hospitality().saveOpenOrderTab({
            { QStringLiteral("id"), orderId },
            { QStringLiteral("title"), QStringLiteral("Borne - carte payée à vérifier") },
            { QStringLiteral("service_type"), serviceType },
            { QStringLiteral("call_number"), reference.isEmpty() ? QVariant() : QVariant(reference) },
            { QStringLiteral("waiter_name"), kOperator },
            { QStringLiteral("customer_id"), customerId },
            { QStringLiteral("customer_name"), customerName },
            { QStringLiteral("paid_partial_amount"), totalTtc },
            { QStringLiteral("notes"), QStringLiteral("Paiement carte accepté par le TPE mais commande non enregistrée : ") + error },
            { QStringLiteral("items_json"), CartItem::encodeLineList(lines) },
        });
    } catch (const std::exception& storeError) {
        kWarning("KioskProvider") << "Error recording the unstored card order: " + QString::fromUtf8(storeError.what());
    }
    _paymentError = QStringLiteral("Votre paiement a été accepté mais la commande n'a pas pu être enregistrée. Veuillez appeler un membre du personnel.");
    _cartLines.clear(); // paid already: the same cart is not offered for a second charge
    playErrorSound();
    notify();
}
