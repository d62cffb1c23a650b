/*
 * Converts between the text a repair order editor holds and the order that gets stored. A stored
 * line becomes editable strings through draftOf and comes back through lineOf, which orderToSave
 * calls for each draft. Both directions read figures with parseDecimal, so what is shown and what
 * is saved follow one reading rule. orderToSave does not call refusal, so the caller has to ask it
 * first. The last functions give the pickers their texts and filters, and no function keeps state
 * between calls.
 */
#include "views/management/repair_order_rules.h"

#include <algorithm>
#include <cmath>

#include <QRegularExpression>

#include "config/app_theme.h"
#include "utils/checked_number.h"
#include "utils/rounding.h"
#include "views/management/purchase_order_rules.h"

namespace RepairOrderRules {

namespace {

// Stored as the customer's name when that field is left blank.
const QString kWalkIn = QStringLiteral("Client Passager");

// Blank text becomes no value, so an optional field holds real text or nothing; orderToSave
// derives its clear flags from that.
std::optional<QString> cleaned(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

QString withoutSpaces(const QString& text)
{
    QString t = text.trimmed();
    t.remove(QRegularExpression(QStringLiteral("\\s")));
    return t;
}

} // namespace

// Every comma becomes a point, so "1,200.50" turns into "1.200.50", which is no number and gives
// the fallback.
double parseDecimal(const QString& text, double fallback)
{
    QString t = withoutSpaces(text);
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return CheckedNumber::realFromText(t).value_or(fallback);
}

std::optional<qint64> parseMileage(const QString& text)
{
    const QString t = withoutSpaces(text);
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    // toLongLong returns 0 for unreadable text too; only the flag tells that apart from a typed 0,
    // which is a valid reading.
    const qint64 km = t.toLongLong(&ok);
    // A negative reading is a typing slip, not a mileage.
    if (!ok || km < 0)
        return std::nullopt;
    return km;
}

QString numberText(double value)
{
    return PurchaseOrderRules::formatQty(value);
}

double lineTotal(const QString& quantity, const QString& price)
{
    // Only the product is rounded, not its factors: "0,335" at "10" gives 3.35. An unreadable
    // quantity or price makes the total 0.
    return Rounding::roundTo(parseDecimal(quantity, 0) * parseDecimal(price, 0), 2);
}

namespace {

// A stored figure as the line's field shows it: two decimals at most when that is the figure
// itself, else every decimal, so that saving the order for another field leaves it unchanged.
QString storedFigureText(double value)
{
    const QString shown = numberText(value);
    // Reads the short text back with the parser that saving uses. A stored 12.345 does not survive
    // two decimals, so it is shown as "12.345"; a stored 12.5 does and stays "12.5".
    if (parseDecimal(shown, value) == value)
        return shown;
    return QString::number(value, 'g', 15);
}

} // namespace

LineDraft draftOf(const RepairOrderLine& line)
{
    LineDraft d;
    d.id = line.id;
    // Any stored type other than "labor" is edited as a part, and lineOf applies the same rule on
    // the way back.
    d.lineType = line.line_type == QLatin1String("labor") ? QStringLiteral("labor") : QStringLiteral("part");
    d.productId = line.product_id;
    d.label = line.label;
    // A labour line shows its hours when it has some, and its plain quantity when labor_hours is
    // 0. lineOf fills both from the one field, so they agree after a save.
    const bool hours = d.lineType == QLatin1String("labor") && line.labor_hours > 0;
    d.quantity = storedFigureText(hours ? line.labor_hours : line.quantity);
    d.price = storedFigureText(line.unit_price_ttc);
    d.vat = storedFigureText(line.vat_rate);
    return d;
}

bool isKept(const LineDraft& draft)
{
    return !draft.label.trimmed().isEmpty() && parseDecimal(draft.quantity, 0) > 0;
}

std::optional<RepairOrderLine> lineOf(const LineDraft& draft, const QString& orderId, const std::optional<QString>& mechanic)
{
    if (!isKept(draft))
        return std::nullopt;
    const QString label = draft.label.trimmed();
    const double quantity = parseDecimal(draft.quantity, 0);
    const bool labor = draft.lineType == QLatin1String("labor");
    RepairOrderLine line;
    line.id = draft.id;
    line.repair_order_id = orderId;
    line.line_type = labor ? QStringLiteral("labor") : QStringLiteral("part");
    // A labour line is stored without a product, even if its draft still carries the id of one.
    line.product_id = labor ? std::nullopt : draft.productId;
    line.label = label;
    line.quantity = quantity;
    line.unit_price_ttc = parseDecimal(draft.price, 0);
    // An empty or unreadable rate counts as 20, while a typed one is held between 0 and 100: "150"
    // is stored as 100 and "-5" as 0.
    line.vat_rate = std::clamp(parseDecimal(draft.vat, 20), 0.0, 100.0);
    line.labor_hours = labor ? quantity : 0;
    line.mechanic_name = labor ? mechanic : std::nullopt;
    return line;
}

// The plate is checked first, so when both fields are blank only its message comes back.
QString refusal(const Header& header)
{
    if (header.plate.trimmed().isEmpty())
        return QStringLiteral("L'immatriculation est obligatoire.");
    if (header.makeModel.trimmed().isEmpty())
        return QStringLiteral("La marque / modèle du véhicule est obligatoire.");
    return {};
}

// The estimated total is stored as handed over, not added up again from the lines kept here, so
// the caller must compute it from the same drafts.
RepairOrder orderToSave(const Header& header, const QList<LineDraft>& drafts, double estimatedTotal,
                        const std::optional<RepairOrder>& existing, const QDateTime& now)
{
    const QString plate = header.plate.trimmed().toUpper();
    const QString makeModel = header.makeModel.trimmed();
    const std::optional<QString> vin = cleaned(header.vin.toUpper());
    const std::optional<qint64> mileage = parseMileage(header.mileage);
    const QString name = header.customerName.trimmed().isEmpty() ? kWalkIn : header.customerName.trimmed();
    const std::optional<QString> phone = cleaned(header.customerPhone);
    const std::optional<QString> mechanic = cleaned(header.mechanic);
    const std::optional<QString> bay = cleaned(header.bay);
    const std::optional<QString> notes = cleaned(header.notes);

    // A new order has no id yet, so its lines carry an empty repair_order_id at this point.
    const QString orderId = existing ? existing->id : QString();
    QList<RepairOrderLine> lines;
    for (const LineDraft& draft : drafts)
        if (const std::optional<RepairOrderLine> line = lineOf(draft, orderId, mechanic))
            lines << *line;

    if (!existing) {
        RepairOrder order;
        order.customer_id = header.customerId;
        order.customer_name = name;
        order.customer_phone = phone;
        order.vehicle_plate = plate;
        order.vehicle_vin = vin;
        order.vehicle_make_model = makeModel;
        order.mileage_km = mileage;
        order.mechanic_name = mechanic;
        order.bay_number = bay;
        order.status = QStringLiteral("open");
        order.diagnostic_notes = notes;
        order.estimated_total_ttc = estimatedTotal;
        order.created_at = now;
        order.updated_at = now;
        order.lines = lines;
        return order;
    }
    // Status and creation time are not among the changes set here; only a new order is given
    // "open".
    RepairOrder::Changes c;
    c.customerId = header.customerId;
    c.customerName = name;
    c.customerPhone = phone;
    c.vehiclePlate = plate;
    c.vehicleVin = vin;
    c.vehicleMakeModel = makeModel;
    c.mileageKm = mileage;
    c.mechanicName = mechanic;
    c.bayNumber = bay;
    c.diagnosticNotes = notes;
    c.estimatedTotalTtc = estimatedTotal;
    // Each flag is true exactly when the value set above is empty. It tells copyWith that the
    // field was emptied, which an empty optional alone could not tell from a field left untouched.
    c.clearCustomerId = !header.customerId;
    c.clearCustomerPhone = !phone;
    c.clearVehicleVin = !vin;
    c.clearMileageKm = !mileage;
    c.clearMechanicName = !mechanic;
    c.clearBayNumber = !bay;
    c.clearDiagnosticNotes = !notes;
    return existing->copyWith(lines, now, c);
}

QString productTitle(const Product& product)
{
    return product.ref + QStringLiteral(" — ") + product.label;
}

QString productSubtitle(const Product& product, const QString& currencySymbol)
{
    return AppTheme::formatCurrency(product.priceTtc, currencySymbol) + QStringLiteral(" · Stock : ") + numberText(product.stockReel);
}

// Only the product's texts are lowered here, so the query must already be in lower case: "Filter"
// would match nothing. An empty query matches every product.
bool productMatches(const Product& product, const QString& query)
{
    return product.label.toLower().contains(query) || product.ref.toLower().contains(query) || product.category.toLower().contains(query);
}

// Phone first, then town. Blank parts are skipped before joining, so the separator appears only
// when both are there.
QString customerSubtitle(const Customer& customer)
{
    QStringList parts;
    for (const std::optional<QString>& part : { customer.phone, customer.town })
        if (part && !part->trimmed().isEmpty())
            parts << part->trimmed();
    return parts.join(QStringLiteral(" · "));
}

// Expects a lower-case query, as productMatches does. A customer without a phone is matched by
// name alone.
bool customerMatches(const Customer& customer, const QString& query)
{
    return customer.name.toLower().contains(query) || (customer.phone && customer.phone->toLower().contains(query));
}

} // namespace RepairOrderRules
