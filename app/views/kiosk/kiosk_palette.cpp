/*
 * Turns a visual identity into a set of colours: the background tones and border come from fixed
 * values per style, the text and brand colours from the identity itself.
 */
#include "views/kiosk/kiosk_palette.h"

#include "models/restaurant_visual_identity.h"
#include "utils/kavri_color_utils.h"

KioskPalette KioskPalette::of(const RestaurantVisualIdentity& identity)
{
    KioskPalette p;
    const QString& style = identity.backgroundStyle;
    if (style == u"light") {
        p.isLight = true;
        p.page = QColor(0xFFF1F5F9);
        p.panel = QColor(0xFFF8FAFC);
        p.surface = QColor(0xFFFFFFFF);
        p.border = QColor(0xFFE2E8F0);
    } else if (style == u"warm_dark") {
        p.page = QColor(0xFF120F0E);
        p.panel = QColor(0xFF161210);
        p.surface = QColor(0xFF1C1715);
        p.border = QColor(0xFF2E2623);
    } else {
        // Every style not matched above lands here, and isLight keeps its false default, as it
        // does for warm_dark.
        p.page = QColor(0xFF0B0F17);
        p.panel = QColor(0xFF0E141D);
        p.surface = QColor(0xFF141C27);
        p.border = QColor(0xFF263345);
    }
    // fromRgba keeps the alpha of the value, whereas the QColor(QRgb) constructor used above
    // ignores it and gives an opaque colour.
    p.textPrimary = QColor::fromRgba(identity.textPrimaryColor());
    p.textSecondary = QColor::fromRgba(identity.textSecondaryColor());
    p.primary = QColor::fromRgba(RestaurantVisualIdentity::parseHexColor(identity.primaryColorHex, 0xFFE11D48));
    p.secondary = QColor::fromRgba(RestaurantVisualIdentity::parseHexColor(identity.secondaryColorHex, 0xFFF59E0B));
    return p;
}

QColor KioskPalette::inkOn(const QColor& background)
{
    return QColor::fromRgba(KavriColorUtils::contrastInkOn(background.rgba()));
}
