#pragma once

#include <exception>

#include <QColor>
#include <QList>
#include <QString>

#include "app/models/purchase_order.h"
#include "models/product.h"

class QWidget;

// One line of the order being prepared.
struct DraftPoLine {
    Product product;
    double quantity = 5;
    double unitCost = 0;

    double lineTotalTtc() const;
    PurchaseOrderItem toPoItem() const;
};

// The rules of the purchase orders that need no screen: quantity text, default cost, the
// low-stock suggestion, the reference, the CSV of one order and the texts of a history card.
namespace PurchaseOrderRules {

constexpr double kMaxUnitCost = 9999999;

// 3 for 3.0, 3.5 for 3.5, 3.25 for 3.25, 3 for 2.999.
QString formatQty(double quantity);
// The purchase cost when above 0, else 70 % of the price excluding tax, to the cent.
double defaultUnitCostFor(const Product& product);
// The greater of 5 and the ceiling of twice the alert less the stock.
double suggestedQuantity(const Product& product);
// A typed cost ("12,5" reads 12.5) kept within 0..kMaxUnitCost; `current` when unreadable.
double readUnitCost(const QString& text, double current);
// "BC-" + year and month + "-" + the first four hexadecimal digits of the order's id.
QString referenceFor(const QDateTime& now, const QString& orderId);

double draftTotalHt(const QList<DraftPoLine>& lines);
double draftTotalTtc(const QList<DraftPoLine>& lines);

// The first eight products whose label, ref or barcode hold the query, letter case ignored.
QList<Product> searchMatches(const QList<Product>& products, const QString& text);

struct StatusMeta {
    QString label;
    QString icon;
    QColor colour;
};
StatusMeta statusMeta(const QString& status, const QWidget* theme);
bool canReceive(const PurchaseOrder& order);
QList<PurchaseOrder> filtered(const QList<PurchaseOrder>& orders, const QString& filter);

// "Créé le ... par ...  •  n article(s)  •  Reçu le ..."
QString infoLine(const PurchaseOrder& order);
// The first four lines as "qtyx label", then "  +n autres" from five lines on.
QString linesSummary(const PurchaseOrder& order);
QString receiveQuestion(const PurchaseOrder& order);
QString auditDetails(const PurchaseOrder& order);
// A unit cost in the theme's money with the decimals it carries ("0,125 DH"), as the CSV and
// the PDF write it: the quantity times the price shown gives the line.
QString unitCostText(double cost);

// The ";"-separated text of one order, header first, a line feed after every line.
QString csvForOrder(const PurchaseOrder& order);

// What the staff read when a step fails. A refusal of the file itself (a full disk, a locked
// file) carries SQLite's English words, which go to the log: the staff are told in French what
// did not happen. Any other error keeps its own words.
enum class Write { save, reception, deletion, lowStockRead };
QString failureText(const std::exception& error, Write write);

} // namespace PurchaseOrderRules
