#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QString>

#include "models/consigne_deposit.h"
#include "models/repair_order.h"

// What the workshop panel works out from the loaded orders and deposits: the filters, the
// figures, the texts. Labels and filters read a status trimmed and lower-cased; figures and
// buttons compare the stored status exactly, so that a status written in another case shows
// under its label but is neither counted nor advanced.
namespace GarageRules {

QString normalized(const QString& status);

// The order filter values in the order of their chips.
QStringList orderFilters();
// `orders` under the status filter ("all" or a status) and the free search, in their order.
QList<RepairOrder> filteredOrders(const QList<RepairOrder>& orders, const QString& filter, const QString& query);

struct OrderFigures {
    int open = 0;
    int inProgress = 0;
    int ready = 0;
    double workInProgressTtc = 0; // every order neither invoiced nor cancelled
};
OrderFigures orderFigures(const QList<RepairOrder>& orders);

bool canStart(const RepairOrder& order);
bool canMarkReady(const RepairOrder& order);
bool canCheckout(const RepairOrder& order);
// The label of a status change notice: "En cours", "Prêt", else the value as given.
QString advancedLabel(const QString& status);

// The deposit filter values in the order of their chips: "held", "returned_refunded", "all".
QStringList consigneFilters();
QList<ConsigneDeposit> filteredConsignes(const QList<ConsigneDeposit>& deposits, const QString& filter);

struct ConsigneFigures {
    int held = 0;
    int refunded = 0;
    double heldTtc = 0;
};
ConsigneFigures consigneFigures(const QList<ConsigneDeposit>& deposits);

// "Espèces" for cash and for no method at all, "Carte", "Virement", else the method as stored.
QString refundMethodLabel(const std::optional<QString>& method);
// The reference shown on a deposit's card: its order's reference, else the order id, else
// "Vente " and the sale id; empty when it has none.
QString depositReference(const ConsigneDeposit& deposit, const QHash<QString, RepairOrder>& ordersById);

// Parts, labour lines and hours of an order's lines.
struct LineFigures {
    int parts = 0;
    int labor = 0;
    double hours = 0;
};
LineFigures lineFigures(const RepairOrder& order);
// The hours a labour line stands for: its hours, or its quantity when it has none.
double laborHours(const RepairOrderLine& line);
// "3 pièce(s) · 1 main d'œuvre (2.5 h)".
QString lineSummary(const RepairOrder& order);
// One line's chip: "2 h Vidange (90,00 DH)" or "1× Filtre (12,00 DH)".
QString lineChipText(const RepairOrderLine& line);

} // namespace GarageRules
