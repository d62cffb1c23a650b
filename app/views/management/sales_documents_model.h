#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QString>

#include "models/sale_order.h"

class QWidget;

// The documents the sales documents tab shows, one row per sale, with the texts and states its
// rows draw. The row order is the order given (newest first).
class SalesDocumentsModel : public QAbstractListModel {
    Q_OBJECT

public:
    // What a row offers, in the order its buttons stand.
    enum class Action { invoicePdf, duplicate, email, createReturn, deleteSale };
    // How the ERP side of a document reads on its chip.
    enum class State { synced, pending, cancelled };
    enum Role { ReferenceRole = Qt::UserRole + 1, CustomerRole, AmountRole, StateRole };

    using QAbstractListModel::QAbstractListModel;

    void setDocuments(const QList<SaleOrder>& documents);
    const QList<SaleOrder>& documents() const { return _documents; }
    const SaleOrder& sale(int row) const { return _documents.at(row); }
    void setEmailEnabled(bool enabled);
    bool emailEnabled() const { return _emailEnabled; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The buttons of a row, in order.
    QList<Action> actionsOf(int row) const;
    static QList<Action> actionsFor(const SaleOrder& sale, bool emailEnabled);
    static QString tooltipOf(Action action);
    static QString iconOf(Action action);
    static QColor colourOf(Action action, const QWidget* context);

    static QString dateText(const SaleOrder& sale);
    // The payment method's member name in capitals ("MEALVOUCHER").
    static QString paymentChipText(const SaleOrder& sale);
    static State stateOf(const SaleOrder& sale);
    static QString stateText(State state);
    static QColor stateColour(State state, const QWidget* context);
    static QString amountText(const SaleOrder& sale);
    static QColor amountColour(const SaleOrder& sale, const QWidget* context);

private:
    QList<SaleOrder> _documents;
    bool _emailEnabled = false;
};
