#include "models/split_share_lines.h"

#include <QUuid>

#include <algorithm>
#include <cmath>
#include <utility>

#include "utils/money.h"
#include "utils/rounding.h"

namespace {

QString rateText(double rate)
{
    const double whole = std::round(rate);
    return std::abs(rate - whole) < 0.005 ? QString::number(qint64(whole)) : Rounding::fixedText(rate, 2);
}

} // namespace

namespace SplitShareLines {

CartItem synthetic(qint64 id, const QString& ref, const QString& label, const QString& category, double price, double rate)
{
    Product product;
    product.id = id;
    product.ref = ref;
    product.label = label;
    product.category = category;
    product.vatRate = rate;
    product.priceTtc = price;
    product.priceHt = rate > 0 ? price / (1 + rate / 100) : price;
    product.stockReel = 999;
    product.isService = 1;
    CartItem::Init init;
    init.customUnitPriceTtc = price;
    init.vatRateOverride = rate;
    init.lineId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return CartItem(product, 1, init);
}

QList<CartItem> of(const QList<CartItem>& lines, double amount, const QString& label, double fallbackRate)
{
    QList<std::pair<double, double>> byRate; // VAT rate, total with tax, in the order the rates first appear
    double sum = 0;
    for (const CartItem& line : lines) {
        const double total = line.totalTtc();
        const double rate = line.effectiveVatRate();
        auto it = std::find_if(byRate.begin(), byRate.end(), [&](const auto& entry) { return std::abs(entry.first - rate) < 0.0001; });
        if (it == byRate.end())
            byRate.append({ rate, total });
        else
            it->second += total;
        sum += total;
    }
    byRate.erase(std::remove_if(byRate.begin(), byRate.end(), [](const auto& entry) { return std::abs(entry.second) < 1e-9; }), byRate.end());
    const auto line = [&](const QString& text, double price, double rate) {
        return synthetic(-9800, QStringLiteral("SPLIT-PART"), text, QStringLiteral("Division Addition"), price, rate);
    };
    if (std::abs(sum) <= Money::kTolerance || byRate.isEmpty())
        return { line(label, amount, fallbackRate) };
    QList<CartItem> result;
    for (const auto& [rate, total] : byRate) {
        const QString text = byRate.size() > 1 ? label + QStringLiteral(" (TVA ") + rateText(rate) + QStringLiteral("%)") : label;
        result.append(line(text, amount * total / sum, rate));
    }
    return result;
}

} // namespace SplitShareLines
