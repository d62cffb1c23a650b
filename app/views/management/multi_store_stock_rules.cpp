/*
 * Turns the ERP's loosely typed stock answer into numbers, and a number into the state, colour and
 * wording shown for it. readAnswer builds one Reading from the whole answer, and rowQuantity then
 * picks a single warehouse's figure out of it.
 */
#include "views/management/multi_store_stock_rules.h"

#include <cmath>
#include <stdexcept>

#include "config/app_theme.h"
#include "utils/checked_number.h"

namespace MultiStoreStockRules {

namespace {

// Sets `ok` to false for text that is no number, an empty string or "12,5" for instance, because
// QString reads with the C locale.
double numberOf(const QVariant& value, bool* ok)
{
    if (value.typeId() == QMetaType::QString)
        return value.toString().trimmed().toDouble(ok);
    return value.toDouble(ok);
}

} // namespace

Reading readAnswer(const QVariantMap& answer, double localStock)
{
    Reading reading;
    reading.total = localStock;
    if (answer.isEmpty())
        return reading;
    const QVariant total = answer.value(QStringLiteral("stock_reel"));
    if (total.isValid() && !total.isNull()) {
        bool ok = false;
        const double value = numberOf(total, &ok);
        // Text such as "nan" parses without error, hence the second test. A missing or null total
        // never gets here and leaves localStock in place.
        if (!ok || !std::isfinite(value))
            throw std::runtime_error("stock_reel n'est pas un nombre (" + total.toString().toStdString() + ")");
        reading.total = value;
    }
    const QVariant byWarehouse = answer.value(QStringLiteral("stock_warehouses"));
    if (byWarehouse.typeId() != QMetaType::QVariantMap)
        return reading;
    const QVariantMap entries = byWarehouse.toMap();
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        bool keyOk = false;
        const qint64 id = it.key().trimmed().toLongLong(&keyOk);
        if (!keyOk)
            continue;
        double quantity = 0;
        const QVariant& value = it.value();
        const QVariant real = value.toMap().value(QStringLiteral("real"));
        if (value.typeId() == QMetaType::QVariantMap && real.isValid() && !real.isNull()) {
            bool ok = false;
            const double parsed = real.toString().trimmed().toDouble(&ok);
            // An unreadable quantity becomes 0 and is still inserted, so rowQuantity finds an
            // entry and does not fall back on the local stock.
            quantity = ok && std::isfinite(parsed) ? parsed : 0;
        } else if (CheckedNumber::isNumericType(value)) {
            quantity = value.toDouble();
        }
        reading.quantities.insert(id, quantity);
    }
    return reading;
}

double rowQuantity(const Reading& reading, qint64 warehouseId, bool ownWarehouse, double localStock)
{
    const auto found = reading.quantities.constFind(warehouseId);
    // A recorded 0 counts as found: the station's own row then shows 0, even with a localStock of
    // 8.
    if (found != reading.quantities.constEnd())
        return *found;
    return ownWarehouse ? localStock : 0;
}

State stateOf(double quantity)
{
    // So 0, -2 and NaN are out, 0.5 and 3 are low, and 3.5 is in stock.
    if (!std::isfinite(quantity) || quantity <= 0)
        return State::out;
    return quantity > 3 ? State::inStock : State::low;
}

QString stateLabel(State state)
{
    switch (state) {
    case State::inStock:
        return QStringLiteral("En Stock");
    case State::low:
        return QStringLiteral("Faible");
    case State::out:
        break;
    }
    return QStringLiteral("Rupture");
}

QColor stateColour(State state, const QWidget* context)
{
    switch (state) {
    case State::inStock:
        return AppTheme::primaryGreenOf(context);
    case State::low:
        return AppTheme::accentOrangeOf(context);
    case State::out:
        break;
    }
    return AppTheme::accentRedOf(context);
}

QString piecesText(double quantity)
{
    // 2.5 gives "3 pcs" and -2.5 gives "-3 pcs". A non-finite value is replaced by 0 first, since
    // converting it to qint64 is undefined.
    const double whole = std::isfinite(quantity) ? std::round(quantity) : 0;
    return QString::number(qint64(whole)) + QStringLiteral(" pcs");
}

DolibarrWarehouse stationWarehouse(qint64 id, const QString& name)
{
    DolibarrWarehouse w;
    w.id = id;
    w.label = name;
    w.town = QStringLiteral("Local");
    w.statut = 1;
    return w;
}

} // namespace MultiStoreStockRules
