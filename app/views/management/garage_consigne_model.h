#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>

#include "models/consigne_deposit.h"
#include "models/repair_order.h"

// What one deposit card shows, worked out from the deposit and the orders as loaded now.
struct GarageConsigneRow {
    ConsigneDeposit deposit;
    QString amountText;
    QString badgeText;     // "Détenue", "Remboursée (Espèces)", else the status label
    QString createdText;   // "Enregistrée le dd/MM/yyyy HH:mm"
    QString referenceText; // "Réf. ...", empty without a reference
    QString returnedText;  // "Restituée le ...", empty when not returned
    QString notes;         // trimmed, may be empty
    bool refundable = false;

    static GarageConsigneRow of(const ConsigneDeposit& deposit, const QHash<QString, RepairOrder>& ordersById);
};

// The deposits under the tab's filter, newest first.
class GarageConsigneModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { RowRole = Qt::UserRole + 1, IdRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void setDeposits(const QList<ConsigneDeposit>& deposits, const QHash<QString, RepairOrder>& ordersById);
    const GarageConsigneRow& rowAt(int row) const { return _rows.at(row); }
    int rowOf(const QString& depositId) const;

private:
    QList<GarageConsigneRow> _rows;
};

Q_DECLARE_METATYPE(GarageConsigneRow)
