/*
 * Draws a mock-up of the kiosk's catalogue screen from the identity draft held by the studio
 * state. The paint entry point draws the device frame, then shrinks one rectangle as the header,
 * footer, optional tabs and optional promo strip each take their share; the dish grid gets what is
 * left, beside a category rail when there are no tabs. A context built afresh for each paint
 * carries the painter, identity, palette and orientation through the helpers. Coordinates are in
 * the mock-up's own units, as the canvas has already scaled the painter, and dishes and texts come
 * from StudioPreviewContent.
 */
#include <QPainter>

#include "config/app_theme.h"
#include "views/kiosk/kiosk_palette.h"
#include "views/kiosk/kiosk_product_card_paint.h"
#include "views/kiosk/widgets/culinary_dish_artwork.h"
#include "views/kiosk/widgets/kiosk_brand_paint.h"
#include "views/restaurant/studio/studio_preview_content.h"
#include "views/restaurant/studio/studio_preview_paint.h"
#include "views/restaurant/studio/studio_preview_scene.h"
#include "views/restaurant/studio/studio_state.h"

namespace StudioPreviewCatalog {

namespace {

namespace Paint = StudioPreviewPaint;

// Lives for one paint() call only: the painter and the identity are held by reference, so a Ctx
// must not be stored. The palette is derived from the identity once and then shared by the
// helpers.
struct Ctx {
    QPainter& p;
    const RestaurantVisualIdentity& id;
    KioskPalette palette;
    bool landscape;
};

// Builds a temporary artwork object for each drawing and renders it inside the given shape. Name,
// category and accent go along with the path because sample dishes have no picture.
void artwork(QPainter& p, const StudioPreviewDish& dish, const QColor& accent, const QRectF& rect, const QPainterPath& clip)
{
    CulinaryDishArtwork art({dish.imagePath, dish.name, dish.category, accent, 0, true});
    p.save();
    // Intersecting keeps the clip of the kiosk screen in force; replacing it would let a picture
    // spill over the rounded screen edge.
    p.setClipPath(clip, Qt::IntersectClip);
    Paint::render(p, art, rect);
    p.restore();
}

// Lays out from both ends: the logo pushes x to the right, the chip is anchored to the right edge,
// and the brand name gets the gap between them.
void header(Ctx& c, const QRectF& bar, const QString& brand, const QString& dineIn)
{
    QPainter& p = c.p;
    p.fillRect(bar, c.palette.surface);
    p.fillRect(QRectF(bar.left(), bar.bottom() - 1, bar.width(), 1), c.palette.border);
    const double logoSide = c.landscape ? 24 : 28;
    double x = bar.left() + 10;
    x += Paint::logo(p, c.id, x, bar.center().y(), logoSide, false, !c.id.isLightSurface(), 2.4) + 7;

    const QFont chipFont = Paint::font(7.5, 800);
    // The 30 covers the icon side (20), the right inset (6) and a little slack. The cap of 42%
    // keeps a long text from eating the room of the logo and name; on a bar 300 wide the chip
    // stops at 126.
    const double chipWidth = std::min(bar.width() * 0.42, Paint::textWidth(dineIn, chipFont) + 30);
    const QRectF chip(bar.right() - 10 - chipWidth, bar.center().y() - 10, chipWidth, 20);
    Paint::box(p, chip, 10, Paint::alpha(c.palette.primary, 0.14), Paint::alpha(c.palette.primary, 0.35));
    Paint::icon(p, QRectF(chip.left() + 6, chip.top(), 11, chip.height()), QStringLiteral("restaurant"), c.palette.primary, 11);
    Paint::text(p, chip.adjusted(20, 0, -6, 0), dineIn, chipFont, c.palette.primary, Qt::AlignLeft | Qt::AlignVCenter);

    // Without a logo path the name is shown even when the option is off, so that the header still
    // tells whose kiosk it is. A path made of spaces counts as none.
    const bool nameShown = c.id.showBrandNameUnderLogo || c.id.logoPath.value_or(QString()).trimmed().isEmpty();
    if (nameShown) {
        const QFont f = KioskBrandPaint::font(c.id.displayTextStyle(c.palette.textPrimary.rgba(), 10.5));
        Paint::text(p, QRectF(x, bar.top(), chip.left() - 8 - x, bar.height()), brand, f, c.palette.textPrimary,
                    Qt::AlignLeft | Qt::AlignVCenter);
    }
}

// Draws the categories as a row of pills, the first one in the selected colours. Used by the
// layouts that have no rail.
void tabStrip(Ctx& c, const QRectF& strip, const QStringList& categories)
{
    QPainter& p = c.p;
    p.fillRect(strip, c.palette.panel);
    p.fillRect(QRectF(strip.left(), strip.bottom() - 1, strip.width(), 1), c.palette.border);
    const QFont f = Paint::font(7.5, 800);
    double x = strip.left() + 8;
    for (int i = 0; i < categories.size(); ++i) {
        const QString& name = categories.at(i);
        // Room for the icon (20 on the left), the right inset of 6 and 2 of slack; the text
        // rectangle below uses the same insets, so change them together.
        const double natural = Paint::textWidth(name, f) + 28;
        // A chip that no longer fits is left out rather than cut (the strip does not scroll).
        if (x + natural > strip.right() - 8 && i > 0)
            break;
        // Only the first chip can be narrowed here: later ones that do not fit have already ended
        // the loop.
        const double width = std::min(strip.right() - 8 - x, natural);
        const QRectF chip(x, strip.top() + 5, width, strip.height() - 11);
        const bool first = i == 0;
        const QColor ink = first ? KioskPalette::inkOn(c.palette.primary) : c.palette.textPrimary;
        Paint::box(p, chip, chip.height() / 2, first ? c.palette.primary : c.palette.surface,
                   first ? c.palette.primary : c.palette.border);
        KioskBrandPaint::icon(p, QRectF(chip.left() + 6, chip.top(), 11, chip.height()), c.id.iconForCategory(name),
                              first ? ink : c.palette.textSecondary, 10);
        Paint::text(p, chip.adjusted(20, 0, -6, 0), name, f, ink, Qt::AlignLeft | Qt::AlignVCenter);
        x += width + 6;
    }
}

// Stacks the categories in a column, icon above name, with the first one shown as selected.
void rail(Ctx& c, const QRectF& area, const QStringList& categories)
{
    QPainter& p = c.p;
    p.fillRect(area, c.palette.panel);
    p.fillRect(QRectF(area.right() - 1, area.top(), 1, area.height()), c.palette.border);
    const double iconSize = c.landscape ? 14 : 16;
    const double itemHeight = c.landscape ? 34 : 44;
    double y = area.top() + 6;
    // An item is drawn only if its whole slot fits, so the last one is never cut by the footer.
    // The drawn box is 4 shorter than the slot, which makes the gap between items.
    for (int i = 0; i < categories.size() && y + itemHeight <= area.bottom(); ++i) {
        const QRectF item(area.left() + 5, y, area.width() - 10, itemHeight - 4);
        const bool first = i == 0;
        if (first)
            Paint::box(p, item, 8, Paint::alpha(c.palette.primary, 0.14), c.palette.primary);
        const QColor iconInk = first ? c.palette.primary : c.palette.textSecondary;
        const QColor nameInk = first ? c.palette.textPrimary : c.palette.textSecondary;
        KioskBrandPaint::icon(p, QRectF(item.left(), item.top() + 2, item.width(), iconSize + 2),
                              c.id.iconForCategory(categories.at(i)), iconInk, iconSize);
        Paint::text(p, QRectF(item.left() + 2, item.top() + iconSize + 4, item.width() - 4, 11), categories.at(i),
                    Paint::font(7.8, first ? 800 : 600), nameInk, Qt::AlignHCenter | Qt::AlignVCenter);
        y += itemHeight;
    }
}

// Draws one grid dish: picture on top, then the name, with the price and add button on the bottom
// line. Sizes follow the card except for the fixed price row and badge heights.
void gridCard(Ctx& c, const QRectF& card, const StudioPreviewDish& dish)
{
    QPainter& p = c.p;
    // Half the real radius, as the card is a miniature, held between 8 and 14: a radius of 20
    // gives 10, while 0 gives 8 and 40 gives 14.
    const double r = std::clamp(c.id.cardBorderRadius * 0.5, 8.0, 14.0);
    Paint::box(p, card, r, c.palette.surface, c.palette.border);
    // The inset of 1 leaves the card's border visible around the picture, and the corner radius is
    // reduced by the same 1 to stay parallel to it.
    const QRectF top(card.left() + 1, card.top() + 1, card.width() - 2, (card.height() - 2) * 0.55);
    artwork(p, dish, c.palette.primary, top, KioskProductCardPaint::roundedPath(top, r - 1, r - 1, 0, 0));
    if (!dish.badge.isEmpty()) {
        const QFont f = Paint::font(6.8, 900);
        const QRectF chip(top.left() + 5, top.top() + 5, std::min(top.width() - 10, Paint::textWidth(dish.badge, f) + 10), 13);
        Paint::box(p, chip, 6.5, dish.badgeColor);
        Paint::text(p, chip.adjusted(5, 0, -5, 0), dish.badge, f, KioskPalette::inkOn(dish.badgeColor), Qt::AlignCenter);
    }
    // Leaves 4 under the picture and 6 above the card's lower edge. The name may use this height
    // less 18, so that it ends above the price row of 17.
    const QRectF bottom(card.left() + 7, top.bottom() + 4, card.width() - 14, card.bottom() - top.bottom() - 10);
    Paint::text(p, QRectF(bottom.left(), bottom.top(), bottom.width(), bottom.height() - 18), dish.name,
                Paint::font(8.5, 700), c.palette.textPrimary, Qt::AlignLeft | Qt::AlignTop, 2);
    const QRectF priceRow(bottom.left(), bottom.bottom() - 17, bottom.width(), 17);
    // The accent colour is used for prices except on the light style, which takes the normal text
    // colour.
    const QColor priceInk = c.id.backgroundStyle == u"light" ? c.palette.textPrimary : c.palette.secondary;
    Paint::text(p, priceRow.adjusted(0, 0, -20, 0), AppTheme::formatCurrency(dish.price), Paint::font(9, 900), priceInk,
                Qt::AlignLeft | Qt::AlignVCenter);
    const QRectF add(priceRow.right() - 17, priceRow.top(), 17, 17);
    Paint::box(p, add, 8.5, c.palette.primary);
    Paint::icon(p, add, QStringLiteral("add"), KioskPalette::inkOn(c.palette.primary), 12);
}

// Draws one dish as a wide row, with the picture on the left and the name above the price line on
// the right. Unlike the grid card it shows no badge.
void editorialRow(Ctx& c, const QRectF& row, const StudioPreviewDish& dish)
{
    QPainter& p = c.p;
    const double r = std::clamp(c.id.cardBorderRadius * 0.45, 7.0, 13.0);
    Paint::box(p, row, r, c.palette.surface, c.palette.border);
    const QRectF art(row.left() + 1, row.top() + 1, c.landscape ? 72 : 76, row.height() - 2);
    artwork(p, dish, c.palette.primary, art, KioskProductCardPaint::roundedPath(art, r - 1, 0, 0, r - 1));
    // The 17 taken from the width is the gap of 9 after the picture plus a margin of 8 at the
    // right edge.
    const QRectF right(art.right() + 9, row.top() + 8, row.right() - art.right() - 17, row.height() - 16);
    Paint::text(p, QRectF(right.left(), right.top(), right.width(), 14), dish.name, Paint::font(9, 800),
                c.palette.textPrimary, Qt::AlignLeft | Qt::AlignVCenter);
    const QRectF priceRow(right.left(), right.bottom() - 18, right.width(), 18);
    const QColor priceInk = c.id.backgroundStyle == u"light" ? c.palette.textPrimary : c.palette.secondary;
    const QFont chipFont = Paint::font(7.5, 800);
    const QString add = QStringLiteral("+ Ajouter");
    const double chipWidth = Paint::textWidth(add, chipFont) + 14;
    Paint::text(p, priceRow.adjusted(0, 0, -chipWidth - 4, 0), AppTheme::formatCurrency(dish.price), Paint::font(9.5, 900),
                priceInk, Qt::AlignLeft | Qt::AlignVCenter);
    const QRectF chip(priceRow.right() - chipWidth, priceRow.top(), chipWidth, priceRow.height());
    Paint::box(p, chip, 9, c.palette.primary);
    Paint::text(p, chip, add, chipFont, KioskPalette::inkOn(c.palette.primary), Qt::AlignCenter);
}

// Places the dishes for the chosen layout and orientation. It reads up to four entries with at()
// and does not check the length, so the list must hold four, which resolveDishes() ensures.
void gridArea(Ctx& c, const QRectF& area, const QList<StudioPreviewDish>& dishes)
{
    const QRectF inner = area.adjusted(8, 8, -8, -8);
    if (c.id.kioskMenuLayout == u"editorialCards") {
        const int count = c.landscape ? 2 : 3;
        const double height = c.landscape ? 58 : 74;
        for (int i = 0; i < count; ++i) {
            const QRectF row(inner.left(), inner.top() + i * (height + 7), inner.width(), height);
            // Rows that would run into the footer are dropped; the half unit forgives rounding in
            // the fractional sizes.
            if (row.bottom() > inner.bottom() + 0.5)
                break;
            editorialRow(c, row, dishes.at(i));
        }
        return;
    }
    // Portrait has two columns. Landscape has a single row of three, or four with topTabsCinema,
    // where no rail takes width.
    const int columns = !c.landscape ? 2 : (c.id.kioskMenuLayout == u"topTabsCinema" ? 4 : 3);
    const int count = c.landscape ? columns : 4;
    const double ratio = c.landscape ? 0.96 : 0.82;
    // Division rounded up: 4 dishes in 2 columns give 5 / 2 = 2 rows, and 3 in 3 columns give 5 /
    // 3 = 1.
    const int rows = (count + columns - 1) / columns;
    double width = (inner.width() - 8 * (columns - 1)) / columns;
    double height = width / ratio;
    // Cells are sized by width first and by height only if the rows overflow. With an inner area
    // of 232 by 250 in portrait, the width is 112 and the height about 137, so two rows need about
    // 281; the height then drops to 121 and the width to about 99, keeping the ratio.
    if (rows * height + 8 * (rows - 1) > inner.height()) {
        height = (inner.height() - 8 * (rows - 1)) / rows;
        width = height * ratio;
    }
    for (int i = 0; i < count; ++i) {
        const QRectF cell(inner.left() + (i % columns) * (width + 8), inner.top() + (i / columns) * (height + 8), width, height);
        gridCard(c, cell, dishes.at(i));
    }
}

// Draws the banner over its own gradient. The price chip is placed first because it decides where
// the text column ends.
void promoStrip(Ctx& c, const QRectF& strip, const KioskPromoBanner& banner)
{
    QPainter& p = c.p;
    QLinearGradient g(strip.topLeft(), strip.topRight());
    g.setColorAt(0, QColor::fromRgba(banner.gradientStartColor()));
    g.setColorAt(1, QColor::fromRgba(banner.gradientEndColor()));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(strip, 10, 10);
    p.restore();
    // Right limit of the text, moved left of the chip when there is a price; a blank price leaves
    // the full width to the title.
    double right = strip.right() - 10;
    if (!banner.priceText.trimmed().isEmpty()) {
        const QFont f = Paint::font(8.5, 900);
        const double width = std::min(strip.width() * 0.4, Paint::textWidth(banner.priceText, f) + 14);
        const QRectF chip(right - width, strip.center().y() - 10, width, 20);
        Paint::box(p, chip, 10, c.palette.secondary);
        Paint::text(p, chip.adjusted(6, 0, -6, 0), banner.priceText, f, KioskPalette::inkOn(c.palette.secondary),
                    Qt::AlignCenter);
        right = chip.left() - 6;
    }
    const QRectF column(strip.left() + 10, strip.top() + 6, right - strip.left() - 10, strip.height() - 12);
    // Tested after removing the leading emoji, so a badge made only of an emoji takes no line and
    // the title is centred in the full height.
    const bool badgeShown = !RestaurantVisualIdentity::stripLeadingEmoji(banner.badgeText).trimmed().isEmpty();
    if (badgeShown) {
        Paint::text(p, QRectF(column.left(), column.top(), column.width(), 11), banner.cleanBadgeText().toUpper(),
                    Paint::font(7, 800), Paint::alpha(Qt::white, 0.85), Qt::AlignLeft | Qt::AlignVCenter);
        Paint::text(p, QRectF(column.left(), column.top() + 12, column.width(), column.height() - 12), banner.title,
                    Paint::font(10, 900), Qt::white, Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        Paint::text(p, column, banner.title, Paint::font(10, 900), Qt::white, Qt::AlignLeft | Qt::AlignVCenter);
    }
}

// The button is sized from its label and anchored right; the cart figure then fills the space from
// the bag icon to 6 before the button.
void footer(Ctx& c, const QRectF& bar, const QString& figure)
{
    QPainter& p = c.p;
    p.fillRect(bar, c.palette.surface);
    p.fillRect(QRectF(bar.left(), bar.top(), bar.width(), 1), c.palette.border);
    const QColor ink = KioskPalette::inkOn(c.palette.primary);
    const QFont buttonFont = Paint::font(8.5, 800);
    const QString label = QStringLiteral("Commander");
    const double buttonWidth = Paint::textWidth(label, buttonFont) + 34;
    const double buttonHeight = bar.height() - (c.landscape ? 12 : 16);
    const QRectF button(bar.right() - 10 - buttonWidth, bar.center().y() - buttonHeight / 2, buttonWidth, buttonHeight);
    Paint::box(p, button, 8, c.palette.primary);
    Paint::text(p, button.adjusted(9, 0, -20, 0), label, buttonFont, ink, Qt::AlignLeft | Qt::AlignVCenter);
    Paint::icon(p, QRectF(button.right() - 20, button.top(), 14, button.height()), QStringLiteral("arrow_forward"), ink, 12);
    Paint::icon(p, QRectF(bar.left() + 10, bar.top(), 16, bar.height()), QStringLiteral("shopping_bag"), c.palette.primary, 15);
    Paint::text(p, QRectF(bar.left() + 31, bar.top(), button.left() - bar.left() - 37, bar.height()), figure,
                Paint::font(8.8, 800), c.palette.textPrimary, Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace

// The canvas scales and centres by this size and paint() draws the frame over the same rectangle,
// so both must keep reading it from here.
QSizeF size(bool landscape)
{
    return landscape ? QSizeF(464, 274) : QSizeF(310, 556);
}

// Expects a painter already moved and scaled by the caller. The order of the steps matters, since
// each band is cut from what the earlier ones left.
void paint(QPainter& p, const StudioPreviewScene& scene)
{
    const RestaurantVisualIdentity& id = scene.state.draft();
    Ctx c{p, id, KioskPalette::of(id), scene.landscape};
    // The frame is drawn before the clip is set, because the returned path covers just the screen
    // inside it.
    const QPainterPath clip = Paint::kioskFrame(p, QRectF(QPointF(0, 0), size(scene.landscape)), scene.landscape);
    p.save();
    p.setClipPath(clip);
    const QRectF screen = clip.boundingRect();
    p.fillRect(screen, c.palette.page);

    const QList<StudioPreviewDish> dishes = StudioPreviewContent::resolveDishes(id, scene.products);
    const QStringList categories = StudioPreviewContent::categories(id, scene.state.categories());
    const double barHeight = scene.landscape ? 38 : 46;
    QRectF rest = screen;
    header(c, QRectF(rest.left(), rest.top(), rest.width(), barHeight),
           StudioPreviewContent::liveText(scene.state, StudioText::brandName),
           StudioPreviewContent::liveText(scene.state, StudioText::dineInTitle));
    rest.setTop(rest.top() + barHeight);
    footer(c, QRectF(rest.left(), rest.bottom() - barHeight, rest.width(), barHeight), StudioPreviewContent::cartFigure(dishes));
    rest.setBottom(rest.bottom() - barHeight);

    // These two layouts show categories as tabs; any other value, even an unknown one, falls to
    // the rail.
    const bool topTabs = id.kioskMenuLayout == u"topTabsCinema" || id.kioskMenuLayout == u"editorialCards";
    if (topTabs) {
        tabStrip(c, QRectF(rest.left(), rest.top(), rest.width(), 30), categories);
        rest.setTop(rest.top() + 30);
    }
    // Portrait only, as the landscape screen is too low for it. It takes 52, a gap of 8 plus 44 of
    // strip; the gap below comes from the grid's own inset. Being cut before the rail, it spans
    // the full width.
    if (id.showCatalogTopBanner && !scene.landscape) {
        const std::vector<KioskPromoBanner> banners = id.activePromoBanners();
        if (!banners.empty()) {
            promoStrip(c, QRectF(rest.left() + 8, rest.top() + 8, rest.width() - 16, 44), banners.front());
            rest.setTop(rest.top() + 52);
        }
    }
    if (topTabs) {
        gridArea(c, rest, dishes);
    } else {
        const double railWidth = scene.landscape ? 78 : 62;
        rail(c, QRectF(rest.left(), rest.top(), railWidth, rest.height()), categories);
        gridArea(c, rest.adjusted(railWidth, 0, 0, 0), dishes);
    }
    p.restore();
}

} // namespace StudioPreviewCatalog
