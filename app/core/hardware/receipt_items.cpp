#include "core/hardware/receipt_items.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <map>

#include "utils/rounding.h"

namespace {

QString mergeKey(const CartItem& line)
{
    QStringList modifiers;
    for (const ProductModifier& modifier : line.selectedModifiers)
        modifiers << modifier.id + QLatin1Char('=') + Rounding::fixedText(modifier.price_delta, 4);
    return QStringList{QString::number(line.product.id),
                       Rounding::fixedText(line.unitPriceTtc, 4),
                       enumName(line.discountType),
                       Rounding::fixedText(line.discountPercent, 4),
                       Rounding::fixedText(line.discountAmount, 4),
                       line.note.value_or(QString()).trimmed(),
                       enumName(line.course),
                       line.isComp ? QStringLiteral("1") : QStringLiteral("0"),
                       Rounding::fixedText(line.effectiveVatRate(), 2),
                       modifiers.join(QLatin1Char(','))}
        .join(QChar(0x1F));
}

} // namespace

namespace ReceiptItems {

QList<CartItem> prepareReceiptItems(const QList<CartItem>& lines, bool merge)
{
    if (!merge || lines.size() < 2)
        return lines;
    QList<CartItem> result;
    QList<QString> keys;
    for (const CartItem& line : lines) {
        const bool hasSerial = line.serialNumber().has_value() && !line.serialNumber()->trimmed().isEmpty();
        const QString key = hasSerial ? QString() : mergeKey(line);
        const qsizetype found = hasSerial ? -1 : keys.indexOf(key);
        if (found >= 0) {
            result[found].quantity += line.quantity;
            continue;
        }
        result << line;
        keys << key;
    }
    return result;
}

QString formatVatRateLabel(double rate)
{
    if (std::abs(rate - std::round(rate)) <= 0.01)
        return QString::number(qint64(std::round(rate))) + QLatin1Char('%');
    return Rounding::fixedText(rate, 1) + QLatin1Char('%');
}

QList<VatBreakdownLine> computeOrderVatBreakdown(const SaleOrder& sale)
{
    if (std::abs(sale.totalVat) <= 0.005)
        return {};
    std::map<QString, VatBreakdownLine> groups;
    for (const CartItem& line : sale.items) {
        if (line.isComp)
            continue;
        const double amount = line.totalTtc();
        if (std::abs(amount) < 0.0001)
            continue;
        const double rate = std::max(0.0, line.effectiveVatRate());
        const QString label = formatVatRateLabel(rate);
        VatBreakdownLine& group = groups[label];
        group.rate = rate;
        group.rateLabel = label;
        const double base = rate > 0 ? amount / (1.0 + rate / 100.0) : amount;
        group.baseHt += base;
        group.vatAmount += amount - base;
        group.totalTtc += amount;
    }
    QList<VatBreakdownLine> result;
    for (const auto& entry : groups)
        result << entry.second;
    if (result.isEmpty()) {
        VatBreakdownLine single;
        single.rate = sale.totalHt > 0.01 ? sale.totalVat / sale.totalHt * 100.0 : 0.0;
        single.rateLabel = formatVatRateLabel(single.rate);
        single.baseHt = sale.totalHt;
        single.vatAmount = sale.totalVat;
        single.totalTtc = sale.totalTtc;
        result << single;
    }
    std::stable_sort(result.begin(), result.end(),
                     [](const VatBreakdownLine& a, const VatBreakdownLine& b) { return a.rate < b.rate; });
    return result;
}

QString formatServiceChannelLabel(const std::optional<QString>& code)
{
    const QString key = code.value_or(QString()).trimmed().toLower();
    if (key == QLatin1String("dinein") || key == QLatin1String("dine_in") || key == QLatin1String("table")
        || key == QLatin1String("surplace"))
        return QStringLiteral("Sur Place");
    if (key == QLatin1String("takeaway") || key == QLatin1String("emporter"))
        return QStringLiteral("À Emporter");
    if (key == QLatin1String("delivery") || key == QLatin1String("livraison"))
        return QStringLiteral("Livraison");
    if (key == QLatin1String("kiosk") || key == QLatin1String("borne"))
        return QStringLiteral("Borne");
    if (key == QLatin1String("counter") || key == QLatin1String("comptoir"))
        return QStringLiteral("Comptoir");
    return {};
}

QString formatDailyCallNumber(qint64 number)
{
    return QLatin1Char('#') + QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
}

} // namespace ReceiptItems
