/*
 * Builds the kiosk's idle screen in one of three arrangements named by the visual identity:
 * cinema, minimal luxury or split showcase. rebuild records the identity, the size class and the
 * layout, deletes the old widget tree and has the matching build method make a new one from shared
 * helpers for slideshow, backdrop, logo, button and tiles. A changed identity or a resize across a
 * size class triggers it. Taps go to the kiosk provider: the button and backdrop start an order,
 * while a tile also selects its type. Logo gestures leave as staff signals instead.
 */
#include "views/kiosk/kiosk_attract_step.h"

#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "core/services/sound_service.h"
#include "models/restaurant_visual_identity.h"
#include "providers/kiosk_provider.h"
#include "providers/settings_provider.h"
#include "views/kiosk/kiosk_attract_widgets.h"
#include "views/kiosk/kiosk_palette.h"
#include "views/kiosk/kiosk_product_actions.h"
#include "views/kiosk/widgets/kiosk_brand_logo.h"
#include "views/kiosk/widgets/kiosk_brand_paint.h"
#include "views/kiosk/widgets/kiosk_diaporama_player.h"
#include "views/widgets/cart_panel_support.h"

using CartViews::colourText;

namespace {

// Darkens the top of the cinema layout so that the brand reads over any picture.
class TopShade : public QWidget {
public:
    explicit TopShade(QWidget* parent)
        : QWidget(parent)
    {
        // The shade lies above the slideshow or backdrop, so without this it would swallow taps
        // meant for them.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        // Black fades from alpha 158 at the top through 45 halfway down to fully clear, so the
        // lower edge leaves no visible line.
        g.setColorAt(0, QColor(0, 0, 0, int(255 * 0.62)));
        g.setColorAt(0.5, QColor(0, 0, 0, int(255 * 0.18)));
        g.setColorAt(1, QColor(0, 0, 0, 0));
        p.fillRect(rect(), g);
    }
};

// Makes a transparent label limited to maxLines. A single line does not wrap and ignores its own
// width hint, so a long brand name is cut off instead of widening the layout. More lines wrap
// under a height cap: two lines at a spacing of 40 give 84 pixels.
QLabel* text(const QString& name, const QString& value, const QFont& font, const QColor& ink, Qt::Alignment align,
             int maxLines, QWidget* parent)
{
    auto* label = new QLabel(value, parent);
    label->setObjectName(name);
    label->setFont(font);
    label->setAlignment(align);
    label->setWordWrap(maxLines > 1);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colourText(ink)));
    if (maxLines == 1)
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    else
        label->setMaximumHeight(QFontMetrics(font).lineSpacing() * maxLines + 4);
    return label;
}

QFont plainFont(double size, int weight, double spacing = 0)
{
    QFont f;
    // Pixel sizes are whole numbers, so fractions are cut: 14.5 becomes 14 and 16.5 becomes 16.
    f.setPixelSize(int(size));
    f.setWeight(QFont::Weight(weight));
    if (spacing > 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return f;
}

} // namespace

KioskAttractStep::KioskAttractStep(const KioskScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , _context(context)
{
    setObjectName(QStringLiteral("kioskAttractStep"));
    // This layout must exist before the first rebuild, which adds the content through layout().
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    connect(&_context.settings, &SettingsProvider::changed, this, [this] {
        // The signal also fires for settings that have nothing to do with this screen. Comparing
        // the serialised identity avoids a rebuild then, which would restart the slideshow.
        if (_context.settings.visualIdentity().toJson() != _builtIdentity)
            rebuild();
    });
    rebuild();
}

KioskAttractStep::~KioskAttractStep() = default;

KioskAttractStep::Layout KioskAttractStep::layoutOf(const QString& attractLayout)
{
    if (attractLayout == u"splitShowcase")
        return Layout::splitShowcase;
    if (attractLayout == u"minimalLuxury")
        return Layout::minimalLuxury;
    // An empty or unknown name ends up here, so cinema is the default.
    return Layout::cinema;
}

void KioskAttractStep::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Other resizes are absorbed by the layouts; the tree is rebuilt only when the compact or
    // portrait state flips, since margins, font sizes and arrangement are fixed at build time.
    if (isCompact(size()) != _compact || isPortrait(size()) != _portrait)
        rebuild();
}

void KioskAttractStep::mouseReleaseEvent(QMouseEvent* event)
{
    // A tap on the minimal layout's empty space, outside its controls.
    if (event->button() == Qt::LeftButton && _layout == Layout::minimalLuxury)
        _context.kiosk.startOrder();
}

void KioskAttractStep::rebuild()
{
    const RestaurantVisualIdentity identity = _context.settings.visualIdentity();
    // These fields are set before any build method runs, because the builders and their helpers
    // read _compact, _portrait and _layout instead of taking them as arguments.
    _builtIdentity = identity.toJson();
    _compact = isCompact(size());
    _portrait = isPortrait(size());
    _layout = layoutOf(identity.attractLayout);
    // Deleting the old tree also takes it out of the layout and ends its slideshow and
    // connections. On the first call the pointer is null and nothing happens.
    delete _content;
    switch (_layout) {
    case Layout::cinema:
        _content = buildCinema(identity);
        break;
    case Layout::minimalLuxury:
        _content = buildMinimalLuxury(identity);
        break;
    case Layout::splitShowcase:
        _content = buildSplitShowcase(identity);
        break;
    }
    layout()->addWidget(_content);
}

// Returns null when the carousel is switched off or no banner is active, so callers must cope:
// cinema and split showcase put the backdrop in its place, while minimal luxury leaves the slide
// frame out. The layout decides the options, so _layout has to be current.
QWidget* KioskAttractStep::slideshowOrNull(const RestaurantVisualIdentity& identity, bool compact, QWidget* parent)
{
    std::vector<KioskPromoBanner> banners = identity.activePromoBanners();
    if (!identity.showAttractCarousel || banners.empty())
        return nullptr;
    KioskDiaporamaOptions options;
    options.compact = compact;
    options.autoPlay = true;
    options.showIndicators = true;
    options.showMediaBadge = false;
    if (_layout == Layout::cinema) {
        const int sides = _compact ? 24 : 44;
        const int band = _portrait ? 210 : 124;
        // In cinema the slides fill the screen beneath the logo and the controls, so the padding
        // keeps their content between the two. The bottom inset is 210 + 28 = 238 in portrait,
        // where tiles and button are stacked, and 124 + 28 = 152 in landscape, where they share a
        // row.
        options.contentPadding = QMargins(sides, _portrait ? 180 : 128, sides, band + 28);
        options.contentAlignment = _portrait ? (Qt::AlignHCenter | Qt::AlignBottom) : (Qt::AlignLeft | Qt::AlignBottom);
        options.textAlign = _portrait ? Qt::AlignHCenter : Qt::AlignLeft;
    } else if (_layout == Layout::minimalLuxury) {
        // Matches the corner radius of the frame that buildMinimalLuxury puts around the player.
        options.borderRadius = int(identity.cardBorderRadius);
    }
    auto* player = new KioskDiaporamaPlayer(std::move(banners), identity, options, parent);
    player->setObjectName(QStringLiteral("kioskAttractSlideshow"));
    // A banner tap is handled according to the banner, unlike a backdrop tap, which simply starts
    // an order.
    connect(player, &KioskDiaporamaPlayer::bannerTapped, this,
            [this](const KioskPromoBanner& banner) { kioskHandleBannerTap(_context, banner, this); });
    return player;
}

QWidget* KioskAttractStep::backdrop(const RestaurantVisualIdentity& identity, QWidget* parent)
{
    auto* view = new KioskAttractBackdrop(identity, parent);
    // The backdrop starts an order without the click of the controls.
    connect(view, &KioskAttractBackdrop::tapped, this, [this] { _context.kiosk.startOrder(); });
    return view;
}

QWidget* KioskAttractStep::logo(const RestaurantVisualIdentity& identity, double size, bool onDark, QWidget* parent)
{
    auto* view = new KioskBrandLogo(identity, size, true, onDark, std::nullopt, parent);
    view->setObjectName(QStringLiteral("kioskAttractLogo"));
    // The gestures are passed on as this step's own signals, so whoever owns the step decides what
    // they do.
    connect(view, &KioskBrandLogo::tapped, this, &KioskAttractStep::staffLogoTapped);
    connect(view, &KioskBrandLogo::longPressed, this, &KioskAttractStep::staffLogoLongPressed);
    return view;
}

// Starts an order without choosing its type; the customer can skip that choice only through a
// tile.
QWidget* KioskAttractStep::cta(const RestaurantVisualIdentity& identity, bool onMedia, QWidget* parent)
{
    auto* button = new KioskAttractCta(identity, _compact, onMedia, parent);
    connect(button, &KioskAttractCta::clicked, this, [this] {
        _context.sounds.playClick();
        _context.kiosk.startOrder();
    });
    return button;
}

QWidget* KioskAttractStep::tile(const RestaurantVisualIdentity& identity, KioskOrderType type, bool onMedia,
                                bool withSubtitle, QWidget* parent)
{
    const bool dineIn = type == KioskOrderType::dineIn;
    // Left unset, not empty, when no subtitle is wanted. Only the split showcase asks for one.
    std::optional<QString> subtitle;
    if (withSubtitle)
        subtitle = dineIn ? identity.dineInSubtitle : identity.takeawaySubtitle;
    auto* view = new KioskAttractTile(identity, dineIn ? QStringLiteral("restaurant") : QStringLiteral("shopping_bag"),
                                      dineIn ? identity.dineInTitle : identity.takeawayTitle, subtitle, onMedia, parent);
    view->setObjectName(dineIn ? QStringLiteral("kioskAttractDineIn") : QStringLiteral("kioskAttractTakeaway"));
    connect(view, &KioskAttractTile::clicked, this, [this, type] { startDirect(type); });
    return view;
}

void KioskAttractStep::startDirect(KioskOrderType type)
{
    _context.sounds.playClick();
    // The order is started before its type is set, so the choice falls on an order already begun.
    _context.kiosk.startOrder();
    _context.kiosk.selectOrderType(type);
}

// Stacks three layers in one grid cell: the slideshow or backdrop, the shade, then the brand and
// controls. Siblings created later lie on top, so the order of creation here is also the order of
// depth.
QWidget* KioskAttractStep::buildCinema(const RestaurantVisualIdentity& identity)
{
    auto* root = new QWidget(this);
    auto* stack = new QGridLayout(root);
    stack->setContentsMargins(0, 0, 0, 0);
    // Compact is passed as false even on a small screen; in this layout the compact state acts
    // through the side padding chosen in slideshowOrNull.
    QWidget* base = slideshowOrNull(identity, false, root);
    const bool slideshow = base != nullptr;
    if (!base)
        base = backdrop(identity, root);
    stack->addWidget(base, 0, 0);

    auto* shade = new TopShade(root);
    shade->setFixedHeight(_portrait ? 200 : 150);
    stack->addWidget(shade, 0, 0, Qt::AlignTop);

    auto* layer = new KioskPassThroughLayer(root);
    auto* column = new QVBoxLayout(layer);
    const int sides = _compact ? 24 : 44;
    column->setContentsMargins(sides, 22, sides, 24);
    const QString brand = _context.settings.effectiveRestaurantBrandName();
    const bool brandShown = identity.showBrandNameUnderLogo && !brand.isEmpty();
    const QColor white(Qt::white);
    if (_portrait) {
        column->addWidget(logo(identity, 92, true, layer), 0, Qt::AlignHCenter);
        if (brandShown)
            column->addWidget(text(QStringLiteral("kioskAttractBrand"), brand.toUpper(),
                                   KioskBrandPaint::font(identity.displayTextStyle(white.rgba(), 16)), white, Qt::AlignCenter, 1, layer));
    } else {
        auto* band = new QHBoxLayout();
        band->setSpacing(16);
        band->addWidget(logo(identity, 72, true, layer));
        if (brandShown) {
            auto* names = new QVBoxLayout();
            names->addWidget(text(QStringLiteral("kioskAttractBrand"), brand.toUpper(),
                                  KioskBrandPaint::font(identity.displayTextStyle(white.rgba(), 20)), white, Qt::AlignLeft, 1, layer));
            if (!identity.brandSlogan.trimmed().isEmpty())
                names->addWidget(text(QStringLiteral("kioskAttractSlogan"), identity.brandSlogan.trimmed(), plainFont(14, 400),
                                      QColor(255, 255, 255, 204), Qt::AlignLeft, 1, layer));
            // The labels ignore their width hints, so this stretch is what gives them room.
            // Without a brand name, the plain stretch below keeps the logo at the left.
            band->addLayout(names, 1);
        } else {
            band->addStretch(1);
        }
        column->addLayout(band);
    }
    column->addStretch(1);
    // The headline appears only when no slideshow runs. The stretches above and below then centre
    // it, whereas with slides the single stretch just pushes the controls to the bottom.
    if (!slideshow) {
        column->addWidget(text(QStringLiteral("kioskAttractHeadline"), identity.welcomeHeadline.toUpper(),
                               KioskBrandPaint::font(identity.displayTextStyle(white.rgba(), _compact ? 34 : 48)), white,
                               Qt::AlignCenter, 2, layer));
        if (!identity.brandSlogan.trimmed().isEmpty())
            column->addWidget(text(QStringLiteral("kioskAttractHeadlineSlogan"), identity.brandSlogan.trimmed(),
                                   plainFont(_compact ? 15 : 18, 400), QColor(255, 255, 255, 217), Qt::AlignCenter, 2, layer));
        column->addStretch(1);
    }
    if (_portrait) {
        auto* tiles = new QHBoxLayout();
        tiles->setSpacing(14);
        // In portrait the tiles share the width equally with the button across the full width
        // below. In landscape all keep their natural width, with the button pushed to the right.
        tiles->addWidget(tile(identity, KioskOrderType::dineIn, true, false, layer), 1);
        tiles->addWidget(tile(identity, KioskOrderType::takeaway, true, false, layer), 1);
        column->addLayout(tiles);
        column->addSpacing(14);
        column->addWidget(cta(identity, true, layer));
    } else {
        auto* actions = new QHBoxLayout();
        actions->setSpacing(14);
        actions->addWidget(tile(identity, KioskOrderType::dineIn, true, false, layer));
        actions->addWidget(tile(identity, KioskOrderType::takeaway, true, false, layer));
        actions->addStretch(1);
        actions->addWidget(cta(identity, true, layer));
        column->addLayout(actions);
    }
    stack->addWidget(layer, 0, 0);
    return root;
}

QWidget* KioskAttractStep::buildMinimalLuxury(const RestaurantVisualIdentity& identity)
{
    auto* root = new QWidget(this);
    auto* stack = new QGridLayout(root);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(backdrop(identity, root), 0, 0);

    const KioskPalette palette = KioskPalette::of(identity);
    const bool custom = identity.hasCustomAttractBackground();
    // True when the logo and button stand on a dark or custom background. A light palette without
    // a custom background is the one case that gives false; the tiles further down look at the
    // custom background alone.
    const bool onMedia = custom || !palette.isLight;
    auto* layer = new KioskPassThroughLayer(root);
    auto* centring = new QHBoxLayout(layer);
    centring->setContentsMargins(24, 24, 24, 24);
    auto* body = new QWidget(layer);
    // Limits the line length on wide screens. A window 1200 pixels wide leaves 160 on either side,
    // since a widget narrower than its layout cell is centred in it.
    body->setMaximumWidth(880);
    centring->addWidget(body);
    auto* column = new QVBoxLayout(body);
    column->setSpacing(14);
    column->addStretch(1);
    column->addWidget(logo(identity, _portrait ? 114 : 104, onMedia, body), 0, Qt::AlignHCenter);
    const QString brand = _context.settings.effectiveRestaurantBrandName();
    if (identity.showBrandNameUnderLogo && !brand.isEmpty())
        column->addWidget(text(QStringLiteral("kioskAttractBrand"), brand.toUpper(), plainFont(15, 900, 4),
                               custom ? palette.secondary : palette.primary, Qt::AlignCenter, 1, body));
    // The palette's text colours suit its own page colour, so over a custom background white is
    // used instead.
    const QColor headInk = custom ? QColor(Qt::white) : palette.textPrimary;
    column->addWidget(text(QStringLiteral("kioskAttractHeadline"), identity.welcomeHeadline.toUpper(),
                           KioskBrandPaint::font(identity.displayTextStyle(headInk.rgba(), _compact ? 30 : 40)), headInk,
                           Qt::AlignCenter, 2, body));
    if (!identity.brandSlogan.trimmed().isEmpty())
        column->addWidget(text(QStringLiteral("kioskAttractSlogan"), identity.brandSlogan.trimmed(), plainFont(_compact ? 14.5 : 16.5, 400),
                               custom ? QColor(255, 255, 255, 214) : palette.textSecondary, Qt::AlignCenter, 2, body));
    if (QWidget* show = slideshowOrNull(identity, _compact, body)) {
        auto* frame = new QFrame(body);
        frame->setObjectName(QStringLiteral("kioskAttractSlideFrame"));
        frame->setFixedHeight(_portrait ? 240 : 220);
        frame->setStyleSheet(QStringLiteral("QFrame#kioskAttractSlideFrame { border: 1px solid rgba(255,255,255,41); border-radius: %1px; background: transparent; }")
                                 .arg(int(identity.cardBorderRadius)));
        auto* inside = new QVBoxLayout(frame);
        // One pixel of margin keeps the player from covering the frame's border.
        inside->setContentsMargins(1, 1, 1, 1);
        show->setParent(frame);
        // Lifts any size limit the player came with, so that it fills the frame, whose fixed
        // height alone sets how tall the slides are.
        show->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        show->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        inside->addWidget(show);
        column->addWidget(frame);
    }
    QWidget* button = cta(identity, onMedia, body);
    // On a compact screen the button spans the body; otherwise it keeps its natural width in the
    // centre.
    if (_compact)
        column->addWidget(button);
    else
        column->addWidget(button, 0, Qt::AlignHCenter);
    auto* tiles = new QHBoxLayout();
    tiles->setSpacing(14);
    tiles->addStretch(1);
    tiles->addWidget(tile(identity, KioskOrderType::dineIn, custom, false, body));
    tiles->addWidget(tile(identity, KioskOrderType::takeaway, custom, false, body));
    tiles->addStretch(1);
    column->addLayout(tiles);
    column->addStretch(1);
    stack->addWidget(layer, 0, 0);
    return root;
}

// Splits the screen into a media pane and a brand panel, stacked in portrait and side by side in
// landscape. Nothing overlaps here, so the text takes its colours from the palette and the tiles
// use their style for plain backgrounds.
QWidget* KioskAttractStep::buildSplitShowcase(const RestaurantVisualIdentity& identity)
{
    auto* root = new QWidget(this);
    auto* panes = new QBoxLayout(_portrait ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, root);
    panes->setContentsMargins(0, 0, 0, 0);
    panes->setSpacing(0);
    QWidget* media = slideshowOrNull(identity, _compact, root);
    if (!media)
        media = backdrop(identity, root);
    // Both panes ignore their size hints, so the stretch factors alone set the split: 1000 pixels
    // of width give 580 to media and 420 to the panel, and in portrait 1000 of height give 480 and
    // 520. With hints in play, a large picture or a long headline could shift the border.
    media->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    panes->addWidget(media, _portrait ? 48 : 58);

    const KioskPalette palette = KioskPalette::of(identity);
    auto* panel = new QWidget(root);
    panel->setObjectName(QStringLiteral("kioskAttractBrandPanel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("QWidget#kioskAttractBrandPanel { background: %1; }").arg(colourText(palette.page)));
    panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(32, 24, 32, 24);
    column->setSpacing(14);
    column->addStretch(1);
    // The panel is painted in the palette's page colour, so whether the palette is light decides
    // the dark variant of the logo, and of the button below.
    column->addWidget(logo(identity, _portrait ? 78 : 96, !palette.isLight, panel), 0, Qt::AlignHCenter);
    const QString brand = _context.settings.effectiveRestaurantBrandName();
    if (identity.showBrandNameUnderLogo && !brand.isEmpty())
        column->addWidget(text(QStringLiteral("kioskAttractBrand"), brand.toUpper(), plainFont(13.5, 900, 3), palette.primary,
                               Qt::AlignCenter, 1, panel));
    column->addWidget(text(QStringLiteral("kioskAttractHeadline"), identity.welcomeHeadline.toUpper(),
                           KioskBrandPaint::font(identity.displayTextStyle(palette.textPrimary.rgba(), _portrait ? 26 : 32)),
                           palette.textPrimary, Qt::AlignCenter, 2, panel));
    if (!identity.brandSlogan.trimmed().isEmpty())
        column->addWidget(text(QStringLiteral("kioskAttractSlogan"), identity.brandSlogan.trimmed(), plainFont(15, 400),
                               palette.textSecondary, Qt::AlignCenter, 2, panel));
    auto* tiles = new QHBoxLayout();
    tiles->setSpacing(12);
    tiles->addWidget(tile(identity, KioskOrderType::dineIn, false, true, panel), 1);
    tiles->addWidget(tile(identity, KioskOrderType::takeaway, false, true, panel), 1);
    column->addLayout(tiles);
    column->addWidget(cta(identity, !palette.isLight, panel));
    column->addStretch(1);
    panes->addWidget(panel, _portrait ? 52 : 42);
    return root;
}
