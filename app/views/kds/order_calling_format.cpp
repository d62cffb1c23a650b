/*
 * Turns order data, venue colours and a running tick into what the board displays. The functions
 * keep no state between calls, so equal input gives equal output. The brand colours go through the
 * contrast step before they are returned, and pageOf() relies on pageCount() never giving less
 * than one page.
 */
#include "views/kds/order_calling_format.h"

#include <QRegularExpression>

#include "utils/kavri_color_utils.h"

namespace OrderCallingFormat {

// Whole numbers are padded to three digits, other text is mostly kept: "7" gives "#007", "# 12"
// gives "#012", "-5" gives "#-005", "A12" gives "#A12", and "K-05" stays as it is. Blank input
// gives "#001".
QString formatCallNumber(const QString& orderNumber)
{
    const QString text = orderNumber.trimmed();
    if (text.isEmpty())
        return QStringLiteral("#001");
    const QString rest = text.startsWith(QLatin1Char('#')) ? text.mid(1).trimmed() : text;
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    // Digits too many for 64 bits match the pattern but fail to convert, so they fall through and
    // are kept as text.
    if (integer.match(rest).hasMatch()) {
        bool ok = false;
        const qlonglong n = rest.toLongLong(&ok);
        if (ok) {
            // The magnitude in unsigned arithmetic: the smallest 64-bit number has no positive twin.
            const quint64 magnitude = n < 0 ? 0 - quint64(n) : quint64(n);
            const QString digits = QString::number(magnitude).rightJustified(3, QLatin1Char('0'));
            return QStringLiteral("#") + (n < 0 ? QStringLiteral("-") : QString()) + digits;
        }
    }
    if (text.startsWith(QLatin1Char('#')) || text.contains(QLatin1Char('-')))
        return text;
    return QStringLiteral("#") + text;
}

// Any type not listed, an empty one included, counts as the counter. channelIconName() tests the
// same types, so a new channel has to be added to both.
QString channelLabel(const KitchenOrder& order)
{
    const QString& type = order.orderType;
    if (type == u"kiosk")
        return QStringLiteral("BORNE");
    if (type == u"delivery")
        return QStringLiteral("LIVRAISON");
    if (type == u"takeaway")
        return QStringLiteral("À EMPORTER");
    if (type == u"dineIn" || type == u"table")
        return QStringLiteral("SUR PLACE");
    return QStringLiteral("COMPTOIR");
}

QString channelIconName(const KitchenOrder& order)
{
    const QString& type = order.orderType;
    if (type == u"kiosk")
        return QStringLiteral("touch_app");
    if (type == u"delivery")
        return QStringLiteral("delivery_dining");
    if (type == u"takeaway")
        return QStringLiteral("shopping_bag");
    if (type == u"dineIn" || type == u"table")
        return QStringLiteral("restaurant");
    return QStringLiteral("storefront");
}

// Returns a bright enough colour untouched, otherwise moves it 58 % of the way to a near-white,
// and gives that near-white itself if the mix is still too dark. Black, for instance, mixes to
// 144, 145, 146.
QColor ensureDarkSurfaceContrast(const QColor& colour)
{
    if (KavriColorUtils::relativeLuminance(colour.rgba()) >= 0.25)
        return colour;
    const QColor light(0xFFF8FAFC);
    const auto lerp = [](int a, int b) { return int(std::lround(a + (b - a) * 0.58)); };
    const QColor mixed(lerp(colour.red(), light.red()), lerp(colour.green(), light.green()), lerp(colour.blue(), light.blue()),
                       lerp(colour.alpha(), light.alpha()));
    if (KavriColorUtils::relativeLuminance(mixed.rgba()) >= 0.28)
        return mixed;
    return light;
}

// With the brand identity off, a fixed colour is used instead; both routes pass the contrast step,
// so the result may differ from the configured colour.
QColor primaryColour(const RestaurantVisualIdentity& identity)
{
    const QColor raw = identity.tvUseBrandIdentity
        ? QColor::fromRgba(RestaurantVisualIdentity::parseHexColor(identity.primaryColorHex, 0xFFE11D48))
        : QColor(0xFF059669);
    return ensureDarkSurfaceContrast(raw);
}

QColor secondaryColour(const RestaurantVisualIdentity& identity)
{
    const QColor raw = identity.tvUseBrandIdentity
        ? QColor::fromRgba(RestaurantVisualIdentity::parseHexColor(identity.secondaryColorHex, 0xFFF59E0B))
        : QColor(0xFFD97706);
    return ensureDarkSurfaceContrast(raw);
}

// An empty list still has one page, which keeps the modulo in pageOf() away from zero. pageSize
// must be positive; 20 entries by 9 give 28 / 9 = 3.
int pageCount(int entries, int pageSize)
{
    return entries <= 0 ? 1 : (entries + pageSize - 1) / pageSize;
}

QList<KitchenOrder> pageOf(const QList<KitchenOrder>& entries, int pageSize, int tick, int* page, int* pages)
{
    const int count = pageCount(int(entries.size()), pageSize);
    // The second modulo brings negative ticks into range: with 3 pages, tick -1 gives -1, then 2,
    // the last page.
    const int shown = ((tick % count) + count) % count;
    if (page)
        *page = shown;
    if (pages)
        *pages = count;
    // mid() stops at the end of the list, so a last page may be short: 20 entries by 9 leave 2.
    return entries.mid(qsizetype(shown) * pageSize, pageSize);
}

} // namespace OrderCallingFormat
