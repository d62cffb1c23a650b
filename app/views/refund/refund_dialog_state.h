#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

#include "app/models/supplier.h"
#include "models/product_variant.h"
#include "models/sale_order.h"

// Everything the refund dialog shows and posts: the loaded ticket, the recent tickets, the
// selection per line (quantity, destination, supplier), the reason and the refund method. The
// dialog's panes read it and redraw on changed(); the posting reads it. Ticket lines are
// addressed by their index in the ticket's items. UI thread only.
class RefundDialogState : public QObject {
    Q_OBJECT

public:
    explicit RefundDialogState(QObject* parent = nullptr);

    static const QStringList& returnReasons();

    // ----- ticket ------------------------------------------------------------------------------
    const std::optional<SaleOrder>& selectedOrder() const { return _selectedOrder; }
    bool fromRemoteHub() const { return _fromRemoteHub; }
    // Every line starts selected with what is left of it once the earlier refunds are taken
    // off: first those of `alreadyRefundedByLine` from the line they name (RefundLines::keyOf),
    // then `alreadyRefundedByProduct` and what named no line, shared over the lines of one
    // product in ticket order; that rest is also the most a line can be given.
    void loadOrder(const SaleOrder& order, const QHash<qint64, double>& alreadyRefundedByProduct = {}, bool fromRemoteHub = false,
        const QHash<QString, double>& alreadyRefundedByLine = {});
    void clearSelectedOrder();

    // ----- recent tickets ------------------------------------------------------------------------
    // Keeps, in order, the sales that can be refunded (no credit note, a positive total, lines).
    static QList<SaleOrder> refundableRecent(const QList<SaleOrder>& sales);
    void setRecentOrders(const QList<SaleOrder>& orders);
    const QList<SaleOrder>& recentOrders() const { return _recentOrders; }
    std::optional<SaleOrder> findInRecentOrders(const QString& text) const;
    QList<SaleOrder> filteredRecentOrders(const QString& search) const;

    // ----- suppliers -----------------------------------------------------------------------------
    void setSuppliers(const QList<Supplier>& suppliers);
    const QList<Supplier>& suppliers() const { return _suppliers; }
    std::optional<Supplier> supplierOf(int line) const;
    void setSupplier(int line, const Supplier& supplier);

    // ----- selection ---------------------------------------------------------------------------
    double returnQty(int line) const { return _returnQtyByLine.value(line, 0.0); }
    // What is left of the line to refund (sold minus earlier refunds), never below 0.
    double maxReturnQty(int line) const { return _leftByLine.value(line, 0.0); }
    double alreadyRefunded(int line) const;
    void toggleLine(int line);
    void setLineChecked(int line, bool checked);
    // One unit more or less (a weighed line stops at its rest or at 0).
    void stepReturnQty(int line, int direction);
    void selectAllItems(bool select);
    bool restockOf(int line) const { return _restockByLine.value(line, _restockToStock); }
    void toggleRestock(int line);
    bool restockToStock() const { return _restockToStock; }
    void setRestockToStock(bool restock);

    double totalRefundAmount() const;
    int selectedReturnLinesCount() const;
    int selectedReturnUnitsCount() const;
    bool anySelectedRestocked() const;

    // ----- choices and progress ----------------------------------------------------------------
    QString refundMethod() const { return _refundMethod; }
    void setRefundMethod(const QString& method);
    QString returnReason() const { return _returnReason; }
    void setReturnReason(const QString& reason);
    std::optional<QString> errorMessage() const { return _errorMessage; }
    void setErrorMessage(const std::optional<QString>& message);
    bool isSearching() const { return _isSearching; }
    void setSearching(bool searching);
    bool isProcessing() const { return _isProcessing; }
    void setProcessing(bool processing);
    // A return needs an article of positive value; an exchange, a replacement as well.
    bool canValidate() const;

    // ----- direct exchange (refund_dialog_state_exchange.cpp) ----------------------------------
    bool isExchangeMode() const { return _isExchangeMode; }
    // Entering sets the reason "Échange produit"; leaving keeps the replacement lines.
    void setExchangeMode(bool exchange);
    QString exchangeComplementMethod() const { return _exchangeComplementMethod; }
    void setExchangeComplementMethod(const QString& method);
    const QList<CartItem>& replacementItems() const { return _replacementItems; }
    // One unit more of (product, variant), a new line at the price of the moment when none.
    void addReplacement(const Product& product, const std::optional<ProductVariant>& variant = std::nullopt);
    // A line that would drop below 1 is removed.
    void stepReplacement(int index, int direction);
    void removeReplacement(int index);
    double totalReplacementAmount() const;
    // Replacement minus refund, to the cent: above 0.005 the customer pays, below -0.005 the
    // customer is owed it, in between the exchange is even.
    double exchangeNetDifference() const;
    // The ticket lines offered to a size or colour swap: those with variants, the selected ones
    // only when one of them is selected.
    QList<int> variantExchangeEligibleLines() const;

signals:
    void changed();
    // A ticket was loaded or dropped (the search field follows).
    void orderChanged();

private:
    void resolveSuppliersForCurrentOrder();

    std::optional<SaleOrder> _selectedOrder;
    bool _fromRemoteHub = false;
    QList<SaleOrder> _recentOrders;
    QList<Supplier> _suppliers;
    QHash<int, double> _returnQtyByLine;
    QHash<int, double> _leftByLine;
    QHash<int, bool> _restockByLine;
    QHash<int, std::optional<Supplier>> _supplierByLine;
    bool _restockToStock = false;
    QString _refundMethod = QStringLiteral("cash");
    QString _returnReason = QStringLiteral("SAV / Défectueux");
    bool _isExchangeMode = false;
    QString _exchangeComplementMethod = QStringLiteral("cash");
    QList<CartItem> _replacementItems;
    std::optional<QString> _errorMessage;
    bool _isSearching = false;
    bool _isProcessing = false;
};
