/*
 * Paints a reduced mock-up of the kiosk's attract screen from the studio's draft identity. paint()
 * gathers the settings in a Ctx, draws the kiosk frame, clips to its screen and hands the screen's
 * rectangle to one of three layouts. The layouts place logo, texts, channel pills and call button
 * by hand and share the helpers for background and slides. Slides are drawn by a real diaporama
 * player, which is kept by the scene from one paint to the next. Texts come through liveText, so
 * they follow the studio's state.
 */
#include <QPainter>

#include "views/kiosk/kiosk_palette.h"
#include "views/kiosk/widgets/kiosk_brand_paint.h"
#include "views/kiosk/widgets/kiosk_diaporama_player.h"
#include "views/kiosk/widgets/kiosk_media_surface.h"
#include "views/restaurant/studio/studio_preview_content.h"
#include "views/restaurant/studio/studio_preview_paint.h"
#include "views/restaurant/studio/studio_preview_scene.h"
#include "views/restaurant/studio/studio_state.h"

namespace StudioPreviewAttract {

namespace {

namespace Paint = StudioPreviewPaint;
using StudioPreviewContent::liveText;

// What the layouts share during one paint. It holds references to the painter, the scene and the
// draft, so it must not outlive the paint() call that made it.
struct Ctx {
    QPainter& p;
    const StudioPreviewScene& scene;
    const RestaurantVisualIdentity& id;
    KioskPalette palette;
    bool landscape;
    // True when the carousel is switched on and has at least one active banner; see showsSlides.
    bool slides;
    // True when the draft has its own attract background, which adds the picture and the dark
    // overlay.
    bool custom;
};

QFont headline(const Ctx& c, const QColor& color, double size)
{
    return KioskBrandPaint::font(c.id.displayTextStyle(color.rgba(), size));
}

// The page colour goes down first and remains visible if the picture cannot be loaded. The overlay
// is drawn for a custom background either way: at an opacity of 0.4 a missing picture leaves the
// page colour darkened by 40 %.
void backdrop(Ctx& c, const QRectF& rect)
{
    c.p.fillRect(rect, c.palette.page);
    if (!c.custom)
        return;
    QPixmap picture;
    if (KioskMediaSurface::load(c.id.attractBackgroundImagePath.value_or(QString()).trimmed(), &picture)
        == KioskMediaSurface::Status::picture) {
        c.p.save();
        // IntersectClip narrows the clip already set for the kiosk's screen; replacing it would
        // let the picture paint over the rounded frame.
        c.p.setClipRect(rect, Qt::IntersectClip);
        KioskBrandPaint::picture(c.p, rect, picture, KioskMediaFit::cover, Qt::AlignCenter);
        c.p.restore();
    }
    c.p.fillRect(rect, Paint::alpha(Qt::black, c.id.clampedAttractOverlayOpacity()));
}

// `options` is taken by value because the mock-up's own settings are added to it; the layouts fill
// in only what differs between them.
void slideshow(Ctx& c, const QRectF& rect, KioskDiaporamaOptions options)
{
    // Without a place to keep a player there can be no slides, so the plain background stands in.
    if (!c.scene.player) {
        backdrop(c, rect);
        return;
    }
    options.autoPlay = true;
    options.compact = true;
    options.showIndicators = true;
    options.showMediaBadge = true;
    // A reference to the scene's own pointer: a player made here stays alive for later paints and
    // belongs to whoever holds that pointer.
    std::unique_ptr<KioskDiaporamaPlayer>& player = *c.scene.player;
    // The title's alignment is fixed when the player is made.
    const int align = int(options.textAlign);
    // The alignment used at creation is remembered as a property on the player. Going from cinema
    // in portrait (centred) to landscape (left) makes a new player, while an unchanged alignment
    // keeps the old one and just updates its content.
    if (!player || player->property("studioTextAlign").toInt() != align) {
        player = std::make_unique<KioskDiaporamaPlayer>(c.id.activePromoBanners(), c.id, options);
        player->setProperty("studioTextAlign", align);
        // Drawn into the mock-up only: never on screen, and no reason to keep the application up.
        player->setAttribute(Qt::WA_DontShowOnScreen);
        player->setAttribute(Qt::WA_QuitOnClose, false);
        player->resize(rect.size().toSize());
        // The attribute that keeps the player off the screen has to be set before this call,
        // otherwise a window would appear.
        player->show();
    } else {
        player->setContent(c.id.activePromoBanners(), c.id, options);
    }
    Paint::render(c.p, *player, rect);
}

void pills(Ctx& c, const QRectF& left, const QRectF& right, bool onDark)
{
    Paint::channelPill(c.p, c.id, left, QStringLiteral("restaurant"), liveText(c.scene.state, StudioText::dineInTitle), onDark);
    Paint::channelPill(c.p, c.id, right, QStringLiteral("shopping_bag"), liveText(c.scene.state, StudioText::takeawayTitle),
                       onDark);
}

void cta(Ctx& c, const QRectF& rect, bool onDark)
{
    Paint::cta(c.p, c.id, rect, onDark, liveText(c.scene.state, StudioText::ctaButton));
}

// Media fills the whole screen and the rest is painted over it, so the order matters: background
// or slides, then the shade, then logo, texts and buttons.
void cinema(Ctx& c, const QRectF& s)
{
    QPainter& p = c.p;
    if (c.slides) {
        KioskDiaporamaOptions options;
        // The bottom margins keep the slide's own text above the buttons. In portrait these take
        // 12 + 36 + 34 = 82 of the 104, in landscape 12 + 32 = 44 of the 70.
        options.contentPadding = c.landscape ? QMargins(14, 56, 14, 70) : QMargins(14, 96, 14, 104);
        options.contentAlignment = c.landscape ? (Qt::AlignLeft | Qt::AlignBottom) : (Qt::AlignHCenter | Qt::AlignBottom);
        options.textAlign = c.landscape ? Qt::AlignLeft : Qt::AlignHCenter;
        slideshow(c, s, options);
    } else {
        backdrop(c, s);
    }
    // A black fade from 62 % down to nothing over the top strip, so that the white brand name
    // stays readable on a bright picture.
    const double shade = c.landscape ? 64 : 104;
    QLinearGradient g(s.topLeft(), QPointF(s.left(), s.top() + shade));
    g.setColorAt(0, Paint::alpha(Qt::black, 0.62));
    g.setColorAt(1, Qt::transparent);
    p.fillRect(QRectF(s.left(), s.top(), s.width(), shade), g);

    const double logoSide = c.landscape ? 32 : 46;
    const QSizeF logo = Paint::logoSize(c.id, logoSide, true, true);
    const QString brand = liveText(c.scene.state, StudioText::brandName);
    if (c.landscape) {
        Paint::logo(p, c.id, s.left() + 14, s.top() + 14 + logo.height() / 2, logoSide, true, true);
        // The name starts 22 plus the logo's width from the left and ends 14 before the right
        // edge; the 36 taken off the width is 22 + 14.
        if (c.id.showBrandNameUnderLogo)
            Paint::text(p, QRectF(s.left() + 22 + logo.width(), s.top() + 14, s.width() - 36 - logo.width(), logo.height()),
                        brand, headline(c, Qt::white, 11.5), Qt::white, Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        Paint::logo(p, c.id, s.center().x() - logo.width() / 2, s.top() + 14 + logo.height() / 2, logoSide, true, true);
        if (c.id.showBrandNameUnderLogo)
            Paint::text(p, QRectF(s.left() + 14, s.top() + 18 + logo.height(), s.width() - 28, 15), brand,
                        headline(c, Qt::white, 10.5), Qt::white, Qt::AlignHCenter | Qt::AlignVCenter);
    }
    // The welcome texts are drawn only without slides.
    if (!c.slides) {
        // Ends just above the buttons: they take 44 from the bottom in landscape and 82 in
        // portrait, so 54 and 88 leave 10 and 6 free.
        const QRectF middle = s.adjusted(14, 48, -14, -(c.landscape ? 54 : 88));
        const QFont title = headline(c, Qt::white, 18);
        const QFont slogan = Paint::font(9, 500);
        // Room for two lines is reserved for the title and again for the slogan, and the whole
        // block is centred. The title sits at the bottom of its room and the slogan at the top of
        // its own, so they stay together even when each needs one line.
        const double titleHeight = QFontMetricsF(title).height() * 2;
        const double block = titleHeight + 4 + QFontMetricsF(slogan).height() * 2;
        const double top = middle.center().y() - block / 2;
        Paint::text(p, QRectF(middle.left(), top, middle.width(), titleHeight), liveText(c.scene.state, StudioText::welcomeHeadline),
                    title, Qt::white, Qt::AlignHCenter | Qt::AlignBottom, 2);
        Paint::text(p, QRectF(middle.left(), top + titleHeight + 4, middle.width(), block - titleHeight - 4),
                    liveText(c.scene.state, StudioText::brandSlogan), slogan, Paint::alpha(Qt::white, 0.8),
                    Qt::AlignHCenter | Qt::AlignTop, 2);
    }
    const QRectF bottom = s.adjusted(12, 0, -12, -12);
    if (c.landscape) {
        const double row = bottom.bottom() - 32;
        // Pills take two units each and the call button three. For a width of 438 the unit is (438
        // - 18) / 7 = 60: the pills cover 0 to 120 and 126 to 246, and the button, set from the
        // right, covers 258 to 438.
        const double unit = (bottom.width() - 3 * 6) / 7;
        pills(c, QRectF(bottom.left(), row + 2, unit * 2, 28), QRectF(bottom.left() + unit * 2 + 6, row + 2, unit * 2, 28), true);
        cta(c, QRectF(bottom.right() - unit * 3, row, unit * 3, 32), true);
    } else {
        // The call button takes the full width, with the pills above it: 34 is their height of 28
        // plus a gap of 6.
        const double ctaTop = bottom.bottom() - 36;
        const double half = (bottom.width() - 6) / 2;
        pills(c, QRectF(bottom.left(), ctaTop - 34, half, 28), QRectF(bottom.left() + half + 6, ctaTop - 34, half, 28), true);
        cta(c, QRectF(bottom.left(), ctaTop, bottom.width(), 36), true);
    }
}

void split(Ctx& c, const QRectF& s)
{
    QPainter& p = c.p;
    // Both start as the whole screen and are cut at one common edge, so they meet without gap or
    // overlap. A landscape width of 400 gives 224 for the media and 176 for the panel.
    QRectF media = s;
    QRectF panel = s;
    if (c.landscape) {
        media.setWidth(s.width() * 0.56);
        panel.setLeft(media.right());
    } else {
        media.setHeight(s.height() * 0.48);
        panel.setTop(media.bottom());
    }
    if (c.slides)
        slideshow(c, media, KioskDiaporamaOptions{});
    else
        backdrop(c, media);
    p.fillRect(panel, c.palette.page);

    // Any background style other than "light" counts as dark.
    const bool darkStyle = c.id.backgroundStyle != u"light";
    const double logoSide = c.landscape ? 32 : 42;
    const QSizeF logo = Paint::logoSize(c.id, logoSide, true, darkStyle);
    const QRectF column = panel.adjusted(12, 10, -12, -10);
    const QFont brandFont = Paint::font(8.5, 900);
    const QFont title = headline(c, c.palette.textPrimary, c.landscape ? 13 : 15);
    // The total height of what is drawn below, needed beforehand to centre the column. It must
    // match the steps of `y`: logo + 6, title + 8, pills 28 + 8, button 32. A new or resized
    // element has to be changed in both places.
    double height = logo.height() + 6 + QFontMetricsF(title).height() + 8 + 28 + 8 + 32;
    const bool brandShown = c.id.showBrandNameUnderLogo;
    // The brand name is given two lines whether or not it fills them, plus a gap of 4.
    if (brandShown)
        height += QFontMetricsF(brandFont).height() * 2 + 4;
    double y = column.center().y() - height / 2;
    Paint::logo(p, c.id, column.center().x() - logo.width() / 2, y + logo.height() / 2, logoSide, true, darkStyle);
    y += logo.height() + 6;
    if (brandShown) {
        const double h = QFontMetricsF(brandFont).height() * 2;
        Paint::text(p, QRectF(column.left(), y, column.width(), h), liveText(c.scene.state, StudioText::brandName), brandFont,
                    c.palette.primary, Qt::AlignHCenter | Qt::AlignVCenter, 2);
        y += h + 4;
    }
    const double titleHeight = QFontMetricsF(title).height();
    Paint::text(p, QRectF(column.left(), y, column.width(), titleHeight), liveText(c.scene.state, StudioText::welcomeHeadline),
                title, c.palette.textPrimary, Qt::AlignHCenter | Qt::AlignVCenter);
    y += titleHeight + 8;
    const double half = (column.width() - 6) / 2;
    pills(c, QRectF(column.left(), y, half, 28), QRectF(column.left() + half + 6, y, half, 28), false);
    // The pills' height of 28 and the gap of 8 counted in `height`.
    y += 36;
    cta(c, QRectF(column.left(), y, column.width(), 32), darkStyle);
}

void minimal(Ctx& c, const QRectF& s)
{
    QPainter& p = c.p;
    backdrop(c, s);
    // A custom background counts as dark whatever the style says, because the black overlay lies
    // on it and the title is drawn in white.
    const bool onDark = c.custom || c.id.backgroundStyle != u"light";
    const double logoSide = c.landscape ? 32 : 48;
    const QSizeF logo = Paint::logoSize(c.id, logoSide, true, onDark);
    const QRectF column = s.adjusted(14, 14, -14, -14);
    const double gap = c.landscape ? 8 : 12;
    const double ctaHeight = c.landscape ? 32 : 38;
    const QFont brandFont = Paint::font(8.5, 900);
    const QFont title = headline(c, c.custom ? QColor(Qt::white) : c.palette.textPrimary, c.landscape ? 14 : 17);
    const QFont slogan = Paint::font(8.5, 500);
    const bool brandShown = c.id.showBrandNameUnderLogo;
    const double brandHeight = brandShown ? QFontMetricsF(brandFont).height() * 2 + 2 : 0;
    const double titleHeight = QFontMetricsF(title).height() + 2;
    // Landscape has no slogan, so it takes no height here and is skipped in the drawing below.
    const double sloganHeight = c.landscape ? 0 : QFontMetricsF(slogan).height() * 2 + 2;
    const double fixed = logo.height() + 6 + brandHeight + titleHeight + sloganHeight + gap + ctaHeight;
    // Slides get what the fixed elements and one more gap leave over. In a portrait column 500
    // high with 250 fixed, that is 500 - 250 - 12 = 238, and the call button then ends exactly at
    // the column's bottom. The lower bound of 0 covers a column that is already full.
    const double slideHeight = c.slides ? std::max(0.0, column.height() - fixed - gap) : 0;
    // With slides the content starts at the top, as it fills the column; without them the fixed
    // block is centred.
    double y = c.slides ? column.top() : column.center().y() - fixed / 2;

    Paint::logo(p, c.id, column.center().x() - logo.width() / 2, y + logo.height() / 2, logoSide, true, onDark);
    y += logo.height() + 6;
    if (brandShown) {
        Paint::text(p, QRectF(column.left(), y, column.width(), brandHeight), liveText(c.scene.state, StudioText::brandName),
                    brandFont, c.custom ? c.palette.secondary : c.palette.primary, Qt::AlignHCenter | Qt::AlignVCenter, 2);
        y += brandHeight;
    }
    Paint::text(p, QRectF(column.left(), y, column.width(), titleHeight), liveText(c.scene.state, StudioText::welcomeHeadline),
                title, c.custom ? QColor(Qt::white) : c.palette.textPrimary, Qt::AlignHCenter | Qt::AlignVCenter);
    y += titleHeight;
    if (!c.landscape) {
        Paint::text(p, QRectF(column.left(), y, column.width(), sloganHeight), liveText(c.scene.state, StudioText::brandSlogan),
                    slogan, c.custom ? Paint::alpha(Qt::white, 0.82) : c.palette.textSecondary,
                    Qt::AlignHCenter | Qt::AlignVCenter, 2);
        y += sloganHeight;
    }
    // A strip of 20 or less is left out together with its gap.
    if (c.slides && slideHeight > 20) {
        y += gap;
        const QRectF slides(column.left(), y, column.width(), slideHeight);
        KioskDiaporamaOptions options;
        options.borderRadius = 12;
        p.save();
        QPainterPath clip;
        clip.addRoundedRect(slides, 12, 12);
        // The clip uses the same radius of 12 as the player's options and cuts off the corners of
        // the rendered image. save and restore confine it to the slides, so the call button below
        // is not clipped by it.
        p.setClipPath(clip, Qt::IntersectClip);
        slideshow(c, slides, options);
        p.restore();
        y += slideHeight;
    }
    y += gap;
    cta(c, QRectF(column.left(), y, column.width(), ctaHeight), onDark);
}

} // namespace

// The outer size, kiosk frame included; the screen that the layouts get is the area kioskFrame
// returns. The layouts' fixed distances are in these same units.
QSizeF size(bool landscape)
{
    return landscape ? QSizeF(464, 274) : QSizeF(310, 556);
}

bool showsSlides(const VisualIdentityStudioState& state)
{
    return state.draft().showAttractCarousel && !state.draft().activePromoBanners().empty();
}

void paint(QPainter& p, const StudioPreviewScene& scene)
{
    const RestaurantVisualIdentity& id = scene.state.draft();
    // Filled by position, so the values must follow the order of the fields in Ctx.
    Ctx c{p, scene, id, KioskPalette::of(id), scene.landscape, showsSlides(scene.state), id.hasCustomAttractBackground()};
    // The returned path serves as the clip for everything on the screen. Layouts measure with its
    // bounding rectangle, while the path itself trims what they paint at the corners.
    const QPainterPath clip = Paint::kioskFrame(p, QRectF(QPointF(0, 0), size(scene.landscape)), scene.landscape);
    p.save();
    p.setClipPath(clip);
    const QRectF screen = clip.boundingRect();
    p.fillRect(screen, c.palette.page);
    // Any layout name other than the two tested here, an empty one included, is drawn as minimal.
    if (id.attractLayout == u"cinemaFullscreen")
        cinema(c, screen);
    else if (id.attractLayout == u"splitShowcase")
        split(c, screen);
    else
        minimal(c, screen);
    p.restore();
}

} // namespace StudioPreviewAttract
