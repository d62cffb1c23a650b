/*
 * Works out the wording, icon names, alert limits and card measures of the kitchen display from
 * plain arguments, with no state kept between calls. channelSummary and channelIconName test the
 * ticket in the same order, so a change of precedence in one has to be made in the other.
 */
#include "views/kds/kitchen_display_format.h"

#include <algorithm>
#include <cmath>

namespace KitchenDisplayFormat {

namespace {

QString trimmedOrEmpty(const std::optional<QString>& text)
{
    return text ? text->trimmed() : QString();
}

} // namespace

Thresholds thresholds(int warningMinutes, int urgentMinutes)
{
    Thresholds t;
    t.warning = std::clamp(warningMinutes, 1, 240);
    // The lower bound is the clamped warning, so urgent can't come before it: 20 and 10 give 20
    // and 20. As warning stops at 240, the bounds stay in order, which std::clamp requires.
    t.urgent = std::clamp(urgentMinutes, t.warning, 480);
    return t;
}

LayoutClass layoutClassFor(int width)
{
    if (width < 720)
        return LayoutClass::phone;
    if (width < 1180)
        return LayoutClass::compact;
    return LayoutClass::wide;
}

QString clockText(const QTime& time, LayoutClass layout)
{
    return time.toString(layout == LayoutClass::wide ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
}

QString activeCountText(int count)
{
    return QString::number(count) + QStringLiteral(" ACTIF") + (count >= 2 ? QStringLiteral("S") : QString());
}

QString formatTicketNumber(const QString& orderNumber)
{
    const QString trimmed = orderNumber.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("#01");
    if (trimmed.startsWith(u'#'))
        return trimmed;
    return u'#' + trimmed;
}

QString formatQuantity(double quantity)
{
    QString text;
    if (std::isfinite(quantity) && quantity == std::floor(quantity))
        text = QString::number(qint64(quantity));
    else
        text = QString::number(quantity, 'f', 1);
    return text + QStringLiteral("×");
}

QString channelSummary(const KitchenOrder& ticket)
{
    if (ticket.isDineInCounter()) {
        const QString number = ticket.orderNumber.trimmed();
        // The number stands without "#" here; just the empty case borrows "#01" from
        // formatTicketNumber.
        return QStringLiteral("Sur Place ") + (number.isEmpty() ? formatTicketNumber(number) : number);
    }
    if (const QString table = trimmedOrEmpty(ticket.tableName); !table.isEmpty())
        return table;
    if (const QString tent = trimmedOrEmpty(ticket.tentNumber); !tent.isEmpty())
        return QStringLiteral("Chevalet ") + tent;
    if (ticket.orderType == u"kiosk")
        return QStringLiteral("Borne");
    if (ticket.orderType == u"delivery")
        return QStringLiteral("Livraison");
    return QStringLiteral("À Emporter");
}

QString channelIconName(const KitchenOrder& ticket)
{
    if (ticket.isDineInCounter() || !trimmedOrEmpty(ticket.tableName).isEmpty())
        return QStringLiteral("restaurant");
    if (!trimmedOrEmpty(ticket.tentNumber).isEmpty())
        return QStringLiteral("confirmation_number");
    if (ticket.orderType == u"kiosk")
        return QStringLiteral("point_of_sale");
    if (ticket.orderType == u"delivery")
        return QStringLiteral("delivery_dining");
    return QStringLiteral("shopping_bag");
}

bool isExclusionOrAllergyModifier(const QString& modifier)
{
    // The space in "sans " and "no " keeps longer words out: "no onion" matches, "noix" does not.
    const QString text = modifier.trimmed().toLower();
    return text.startsWith(QStringLiteral("sans ")) || text.contains(QStringLiteral(" sans ")) || text.contains(QStringLiteral("retirer"))
        || text.contains(QStringLiteral("allerg")) || text.startsWith(QStringLiteral("pas de ")) || text.startsWith(QStringLiteral("no "));
}

int gridColumns(int width)
{
    // Whole columns of 370: a width of 1000 gives 2, and 300 gives 0, raised to 1.
    return std::clamp(width / 370, 1, 4);
}

int cardHeight(int height, int rowsNeeded)
{
    // With several rows, two share the height: 1000 gives (1000 - 46) / 2 = 477, while 800 gives
    // 377, raised to 460. A single row at 800 gives 768, cut to 740.
    if (height >= 460)
        return rowsNeeded > 1 ? std::clamp((height - 46) / 2, 460, 620) : std::clamp(height - 32, 480, 740);
    return std::max(height - 24, 340);
}

} // namespace KitchenDisplayFormat
