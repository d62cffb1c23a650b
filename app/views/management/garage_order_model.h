#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include "models/repair_order.h"

// What one repair order card shows, worked out from the order.
struct GarageOrderRow {
    enum Action { start = 0, ready = 1, edit = 2, checkout = 3 };
    struct LineChip {
        bool labor = false;
        QString text;
    };

    RepairOrder order;
    QString refText;       // the reference, "OR-BROUILLON" without one
    QString createdText;   // dd/MM/yyyy HH:mm
    QString totalText;
    QString vinText;       // "VIN : ...", empty without one
    QString mileageText;   // "125000 km", empty without one
    QString customerText;  // the name, " · " and the phone
    QString mechanicText;  // "Mécanicien : ...", may be empty
    QString bayText;       // may be empty
    QString linesText;
    QString notes;         // trimmed, may be empty
    QList<LineChip> chips; // the first four lines
    QList<Action> actions;
    bool readyBorder = false;

    static GarageOrderRow of(const RepairOrder& order);
};

// The repair orders under the tab's filter and search, newest first.
class GarageOrderModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { RowRole = Qt::UserRole + 1, IdRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void setOrders(const QList<RepairOrder>& orders);
    const GarageOrderRow& rowAt(int row) const { return _rows.at(row); }
    int rowOf(const QString& orderId) const;

private:
    QList<GarageOrderRow> _rows;
};

Q_DECLARE_METATYPE(GarageOrderRow)
