#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

#include "models/cart_item.h"
#include "models/kitchen_order.h"
#include "models/sale_order.h"

// What the kiosk's order submission needs of its neighbours: the card terminal, the sale
// write of the sales store, the printers and a few settings. The application hands the real
// services in; the submission refuses the card road while no sale writer is set.

struct KioskSubmitSettings {
    bool allowCounterPay = true;    // pos_kiosk_allow_counter_pay
    bool kitchenAutoPrint = true;   // pos_kitchen_auto_print
    bool isMasterPos = false;       // pos_device_role is masterPos
    qint64 walkInCustomerId = 0;    // pos_dolibarr_default_client_id
    bool vatDisabledForCustomer = false;
};

class KioskTerminal {
public:
    struct Result {
        bool approved = false;
        QString message;
    };
    virtual ~KioskTerminal() = default;
    // True when the terminal is in manual mode: the card road continues without it.
    virtual bool isManualMode() const = 0;
    // Runs the card payment; may wait on the device (the UI keeps its waiting state meanwhile).
    virtual Result processPayment(double amountTtc) = 0;
};

// The sale side, built by the sales store.
class KioskSales {
public:
    virtual ~KioskSales() = default;
    // The next reference of the monotonic fiscal counter of kiosk sales ("K" prefix).
    virtual QString nextKioskReference() = 0;
    // Stores the sale in one transaction with its stock change; throws when refused.
    virtual void insertSale(const SaleOrder& sale) = 0;
    virtual void recordSaleInShift(double cashAmount, double cardAmount) = 0;
    // Stores a card order: the sale, its card takings in the open shift and its kitchen orders.
    // The database's writer does all of it in one transaction; this form, for writers that have
    // none, stores them in turn.
    virtual void insertCardOrder(const SaleOrder& sale, const QList<KitchenOrder>& kitchenOrders,
                                 const std::function<void(const KitchenOrder&)>& saveKitchenOrder)
    {
        insertSale(sale);
        recordSaleInShift(0, sale.totalTtc);
        for (const KitchenOrder& order : kitchenOrders)
            saveKitchenOrder(order);
    }
};

class KioskPrinting {
public:
    virtual ~KioskPrinting() = default;
    // Each returns false (with a message) when the print failed; none of them throws.
    virtual bool printKioskTicket(const QString& orderReference, const QList<CartItem>& lines, const QString& callNumber, const QString& ticketLabel,
        const QString& paymentLabel, double totalTtc, const std::optional<QString>& tentNumber, QString* error)
        = 0;
    virtual bool printKitchenTicket(const KitchenOrder& order, const QString& stationName, QString* error) = 0;
};
