/*
 * Maps a status text to its colour, its icon and whether the order is still active. Each lookup
 * goes through normalized() first, so " Ready " and "ready" give the same result, and a text it
 * does not know gets a neutral look instead of an error.
 */
#include "views/management/cake_order_status.h"

#include "config/app_theme.h"

namespace CakeOrderStatus {

namespace {

// Picked-up orders keep one colour in both themes, apart from every accent of the theme.
const QColor kTeal(0x0D, 0x94, 0x88);

} // namespace

QString normalized(const QString& status)
{
    return status.trimmed().toLower();
}

QColor colour(const QWidget* theme, const QString& status)
{
    const QString s = normalized(status);
    if (s == u"booked")
        return AppTheme::accentBlueOf(theme);
    if (s == u"in_production")
        return AppTheme::accentOrangeOf(theme);
    if (s == u"ready")
        return AppTheme::primaryGreenOf(theme);
    if (s == u"picked_up")
        return kTeal;
    if (s == u"cancelled")
        return AppTheme::accentRedOf(theme);
    return AppTheme::textMutedOf(theme);
}

QString icon(const QString& status)
{
    const QString s = normalized(status);
    if (s == u"booked")
        return QStringLiteral("schedule");
    if (s == u"in_production")
        return QStringLiteral("soup_kitchen");
    if (s == u"ready")
        return QStringLiteral("check_circle");
    if (s == u"picked_up")
        return QStringLiteral("shopping_bag");
    if (s == u"cancelled")
        return QStringLiteral("cancel");
    return QStringLiteral("cake");
}

// Defined by exclusion: an unknown or empty status counts as active, so CakeOrderRow::of() can
// still mark such an order overdue.
bool isActive(const QString& status)
{
    const QString s = normalized(status);
    return s != u"picked_up" && s != u"cancelled";
}

} // namespace CakeOrderStatus
