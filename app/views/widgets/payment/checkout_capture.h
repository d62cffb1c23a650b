#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

#include "models/cart_item.h"
#include "providers/auth_provider.h"
#include "config/root_holders.h"
#include "views/widgets/payment/checkout_tender.h"

// What a submission keeps for the steps after the sale write, which run once the checkout
// dialog is gone: only guarded pointers to what outlives it, and copies.
struct CheckoutCapture {
    QPointer<QWidget> root;
    QPointer<RootHolders> holders;
    QPointer<AuthProvider> auth;
    CheckoutTender tender;
    bool printReceipt = true;
    bool openDrawerToggle = true;
    QList<CartItem> lines;
    QList<CartItem> kitchenLines;
    std::optional<QString> callNumber;
    QString tabId;
    qint64 guestCount = 0;
    QString serviceType;
    QString customerName;
    bool walkIn = true;
    std::optional<QString> tableId;
    std::optional<QString> tableName;
    std::optional<QString> floorName;
};
