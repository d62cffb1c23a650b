#pragma once

#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>

#include "models/customer.h"
#include "models/product.h"
#include "models/repair_order.h"

// The rules of the workshop's dialogs that need no screen: reading typed numbers, the texts of
// the pickers' lines and the repair order built from what the editor holds.
namespace RepairOrderRules {

// Trimmed, every space taken out, a comma read as a point ("1 200,50" is 1200.5); `fallback`
// when what is left is no finite number.
double parseDecimal(const QString& text, double fallback);
// A whole number of kilometres ("84 500"); none when empty, decimal or followed by a unit.
std::optional<qint64> parseMileage(const QString& text);
// Whole values without decimals, others with at most two ("2", "12.5").
QString numberText(double value);
// Quantity times price, each read with a fallback of 0, to the cent.
double lineTotal(const QString& quantity, const QString& price);

// One editable line as the editor holds it.
struct LineDraft {
    QString id;
    QString lineType = QStringLiteral("part");
    std::optional<qint64> productId;
    QString label;
    QString quantity;
    QString price;
    QString vat;
};
LineDraft draftOf(const RepairOrderLine& line);
// Whether saving keeps the line: a description and a quantity above 0.
bool isKept(const LineDraft& draft);
// The stored line, or none when its description is empty or its quantity not above 0.
std::optional<RepairOrderLine> lineOf(const LineDraft& draft, const QString& orderId, const std::optional<QString>& mechanic);

// The header fields as typed.
struct Header {
    QString plate;
    QString makeModel;
    QString vin;
    QString mileage;
    QString customerName;
    QString customerPhone;
    QString mechanic;
    QString bay;
    QString notes;
    std::optional<qint64> customerId;
};
// The refusal of the required fields, empty when the order can be saved.
QString refusal(const Header& header);
// The order to store: a new one (no id, no reference, "open") or `existing` changed.
RepairOrder orderToSave(const Header& header, const QList<LineDraft>& drafts, double estimatedTotal,
                        const std::optional<RepairOrder>& existing, const QDateTime& now);

// The pickers' lines.
QString productTitle(const Product& product);
QString productSubtitle(const Product& product, const QString& currencySymbol);
bool productMatches(const Product& product, const QString& query);
QString customerSubtitle(const Customer& customer);
bool customerMatches(const Customer& customer, const QString& query);

} // namespace RepairOrderRules
