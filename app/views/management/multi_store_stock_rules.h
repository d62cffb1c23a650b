#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include "app/models/dolibarr_warehouse.h"

class QWidget;

// How the per-warehouse stock the ERP sends reads: the network total, the quantity of each
// warehouse, the state a quantity stands for and how it is written.
namespace MultiStoreStockRules {

struct Reading {
    double total = 0;
    QHash<qint64, double> quantities;
};

enum class State { inStock, low, out };

// The ERP's answer over the local stock: an empty answer leaves the local figure as the total.
// Throws when "stock_reel" is present but is not a number.
Reading readAnswer(const QVariantMap& answer, double localStock);

// The quantity of a row: the ERP's figure, else the local stock for the station's own row, else 0.
double rowQuantity(const Reading& reading, qint64 warehouseId, bool ownWarehouse, double localStock);

State stateOf(double quantity);
QString stateLabel(State state);
QColor stateColour(State state, const QWidget* context);

// Whole units, halves away from zero, then " pcs".
QString piecesText(double quantity);

// The row standing for the station when no warehouse list is known.
DolibarrWarehouse stationWarehouse(qint64 id, const QString& name);

} // namespace MultiStoreStockRules
