#pragma once

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <QString>

#include "models/cake_order.h"

// What one cake order card shows, worked out from the order at a given moment.
struct CakeOrderRow {
    enum class Pickup { overdue, today, later };
    enum Action { prep = 0, ready = 1, checkout = 2 };

    CakeOrder order;
    QString status;          // trimmed, lower-cased
    QString refText;         // the reference, else the id
    QString pickupText;      // "Retrait : dd/MM/yyyy à HH:mm"
    Pickup pickup = Pickup::later;
    QString servingsText;    // "12 parts"
    QString phone;           // trimmed, may be empty
    QString inscription;     // "« ... »", empty without one
    QString notes;           // trimmed, may be empty
    QString totalText;
    QString depositText;
    QString remainingText;
    bool remainingDue = false;
    QList<Action> actions;
    QString doneBadge;       // for a picked-up order

    static CakeOrderRow of(const CakeOrder& order, const QDateTime& now);
};

// The cake orders of the panel under the tab's status filter, in pickup order.
class CakeOrderModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { RowRole = Qt::UserRole + 1, IdRole };

    using QAbstractListModel::QAbstractListModel;

    // "all" keeps every order, cancelled ones included; any other filter keeps its status.
    static QList<CakeOrder> filtered(const QList<CakeOrder>& orders, const QString& filter);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void setOrders(const QList<CakeOrder>& orders, const QDateTime& now);
    const CakeOrderRow& rowAt(int row) const { return _rows.at(row); }
    int rowOf(const QString& orderId) const;
    // The status buttons of every card are off while a status change is written.
    void setBusy(bool busy);
    bool isBusy() const { return _busy; }

private:
    QList<CakeOrderRow> _rows;
    bool _busy = false;
};

Q_DECLARE_METATYPE(CakeOrderRow)
