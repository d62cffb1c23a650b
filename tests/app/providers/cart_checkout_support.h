/*
 * Gives checkout tests a scripted station around a real database. A test sets the role, settings
 * and master answers on CheckoutStation, hands services() to the cart, then reads back what the
 * checkout called and in what order. The free functions prepare articles and payments, and count
 * stock movements.
 */
#pragma once

#include <QHash>
#include <QStringList>

#include <cmath>

#include "cart_test_support.h"
#include "models/sale_order.h"
#include "core/database/catalog_store.h"

// The station seen by a checkout: settings, counters and the store network, each call recorded.
struct CheckoutStation {
    CheckoutSettings settings;
    DeviceRole role = DeviceRole::masterPos;
    bool serverRunning = false;
    qint64 callNumber = 0;
    // Master answers; none: the hook is left unset (no network).
    std::optional<MasterCallResult> voucherAnswer;
    std::optional<MasterCallResult> loyaltyAnswer;
    QStringList voucherSaleIds;
    QStringList calls;
    QList<MasterLoyaltyRequest> loyaltyRequests;
    QList<std::pair<qint64, double>> stockDeltas;
    // Holds the shift of the last submission only, while the lists grow with each call.
    std::optional<Shift> submittedShift;

    // The hooks capture this, so the station must outlive them and stay at the same address.
    // Settings, role and serverRunning are read at each call, so a later change takes effect
    // without calling services() again.
    CheckoutServices services()
    {
        CheckoutServices s;
        s.settings = [this] { return settings; };
        s.nextDailyCallNumber = [this] { return std::optional<qint64>(++callNumber); };
        s.deviceRole = [this] { return role; };
        s.isMasterServerRunning = [this] { return serverRunning; };
        // Whether an answer exists is decided here, but its value is read at the call: going from
        // none to an answer needs a new services(), replacing one answer by another does not.
        // Never clear it while the hook is in use, since the hook dereferences it.
        if (voucherAnswer)
            s.redeemVoucherOnMaster = [this](const QString& code, const QString& saleId, double amount) {
                calls << QStringLiteral("voucher %1 %2").arg(code).arg(amount);
                voucherSaleIds << saleId;
                return *voucherAnswer;
            };
        if (loyaltyAnswer)
            s.transactLoyaltyOnMaster = [this](const MasterLoyaltyRequest& request) {
                calls << QStringLiteral("loyalty ") + request.type;
                loyaltyRequests << request;
                return *loyaltyAnswer;
            };
        s.submitSaleToMaster = [this](const SaleOrder& sale, const std::optional<Shift>& shift) {
            calls << QStringLiteral("submit ") + sale.syncStatus;
            submittedShift = shift;
        };
        s.broadcastStockDelta = [this](std::optional<double> stock, qint64 productId, const QString&, double delta) {
            calls << QStringLiteral("stock %1").arg(productId);
            stockDeltas.append({ productId, delta });
            Q_UNUSED(stock);
        };
        s.broadcastSale = [this](const SaleOrder&) { calls << QStringLiteral("SALE_SUBMITTED"); };
        s.pushPendingSales = [this] { calls << QStringLiteral("erp"); };
        return s;
    }
};

// A stock article of the catalogue, stored with its stock.
inline Product stockProduct(PosDatabase& db, qint64 id, double price, double vat, double stock = 50)
{
    Product product;
    product.id = id;
    product.ref = QStringLiteral("ART%1").arg(id);
    product.label = QStringLiteral("Article %1").arg(id);
    product.priceTtc = price;
    product.vatRate = vat;
    // The price includes VAT: 300 at 20 % gives 300 / 1.2 = 250 without tax.
    product.priceHt = price / (1 + vat / 100);
    product.stockReel = stock;
    product.category = QStringLiteral("Divers");
    db.catalog().upsertProducts({ product });
    return *db.catalog().getProductById(id);
}

// The amount is what the customer hands over, before change: a ticket of 39 paid with 50 is
// cashTender(50, 11).
inline CheckoutRequest cashTender(double amount, double change = 0)
{
    CheckoutRequest request;
    request.amountPaid = amount;
    request.cashAmount = amount;
    request.changeGiven = change;
    return request;
}

// Totals with tax and VAT of ticket lines by VAT rate (in tenths of a percent).
struct RateTotals {
    QHash<qint64, double> ttc;
    QHash<qint64, double> vat;

    void add(const QList<CartItem>& lines)
    {
        for (const CartItem& line : lines) {
            // An integer key keeps rates that differ only by floating-point error in one bucket:
            // 5.5 % gives 55.
            const qint64 key = qint64(std::llround(line.effectiveVatRate() * 10));
            ttc[key] += line.totalTtc();
            vat[key] += line.totalVat();
        }
    }
};

// Counts rows, not quantities: two opposite movements give 2, not 0.
inline int stockMovementCount(PosDatabase& db, qint64 productId)
{
    return db.writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM stock_movements WHERE product_id = ?"), { productId }).toInt();
}
