/*
 * Turns days until expiry into filter windows, badges, colours and counters, and matches lots
 * against a search text. The functions keep no state apart from the constant filter table, so
 * results depend on the arguments and, for colours, on the widget's theme. The panel uses the
 * windows for its reads and countFor() for its chips, so the limits in filters(), statusOf() and
 * countFor() have to change together.
 */
#include "views/management/lots_expiry_rules.h"

#include <cstdlib>

#include "config/app_theme.h"

namespace LotsExpiryRules {

const QList<Filter>& filters()
{
    static const QList<Filter> all { { QStringLiteral("all"), QStringLiteral("Tous"), 36500 },
                                     { QStringLiteral("expired"), QStringLiteral("Expirés"), -1 },
                                     { QStringLiteral("7d"), QStringLiteral("< 7 jours"), 7 },
                                     { QStringLiteral("30d"), QStringLiteral("< 30 jours"), 30 } };
    return all;
}

int withinDaysForFilter(const QString& key)
{
    for (const Filter& filter : filters())
        if (filter.key == key)
            return filter.withinDays;
    return 36500;
}

// The order of the tests matters, as each relies on the earlier ones having returned. The limits
// are inclusive: -3 gives "Expiré (3j)", 7 is still orange, 8 to 30 yellow, and 31 gives "31j
// restants".
Status statusOf(int d)
{
    if (d < 0)
        return { Tone::red, QStringLiteral("Expiré (%1j)").arg(std::abs(d)), QStringLiteral("error") };
    if (d == 0)
        return { Tone::red, QStringLiteral("Expire aujourd'hui"), QStringLiteral("warning") };
    if (d <= 7)
        return { Tone::orange, QStringLiteral("< 7j (%1j)").arg(d), QStringLiteral("warning") };
    if (d <= 30)
        return { Tone::yellow, QStringLiteral("< 30j (%1j)").arg(d), QStringLiteral("schedule") };
    return { Tone::green, QStringLiteral("%1j restants").arg(d), QStringLiteral("check_circle") };
}

QColor yellowWarningInk(const QWidget* context)
{
    // Neither the theme's orange nor a pale yellow: readable on the dark and on the light card.
    return AppTheme::isDarkContext(context) ? QColor(253, 230, 90) : QColor(176, 132, 0);
}

QColor toneColour(Tone tone, const QWidget* context)
{
    switch (tone) {
    case Tone::red:
        return AppTheme::accentRedOf(context);
    case Tone::orange:
        return AppTheme::accentOrangeOf(context);
    case Tone::yellow:
        return yellowWarningInk(context);
    case Tone::green:
        // Leaves the switch for the green return below, which also ends the function for a value
        // outside the enum.
        break;
    }
    return AppTheme::primaryGreenOf(context);
}

int countFor(const QString& key, const QList<ProductLot>& lots)
{
    int count = 0;
    for (const ProductLot& lot : lots) {
        const int d = lot.daysUntilExpiry();
        // The windows overlap, and expired lots count in each of them. Lots with -3, 5, 20 and 90
        // days left give 4 for "all", 1 for "expired", 2 for "7d" and 3 for "30d". An unknown key
        // counts nothing.
        if (key == u"all" || (key == u"expired" && d < 0) || (key == u"7d" && d <= 7) || (key == u"30d" && d <= 30))
            ++count;
    }
    return count;
}

QList<ProductLot> matching(const QList<ProductLot>& lots, const QHash<qint64, Product>& products, const QString& query)
{
    const QString needle = query.trimmed().toLower();
    if (needle.isEmpty())
        return lots;
    QList<ProductLot> kept;
    for (const ProductLot& lot : lots) {
        bool match = lot.lot_number.toLower().contains(needle);
        // The product is looked up only when the lot number did not match. A lot without a loaded
        // product can be found by its number alone.
        if (!match) {
            const auto product = products.constFind(lot.product_id);
            match = product != products.constEnd() && (product->label.toLower().contains(needle) || product->ref.toLower().contains(needle));
        }
        if (match)
            kept << lot;
    }
    return kept;
}

QString productTitle(const ProductLot& lot, const QHash<qint64, Product>& products)
{
    const auto product = products.constFind(lot.product_id);
    return product != products.constEnd() ? product->label : QStringLiteral("Article #") + QString::number(lot.product_id);
}

} // namespace LotsExpiryRules
