/*
 * Builds one row of the slide list from a slide and its place among its siblings: colour strip,
 * arrows, thumbnail, texts and chips, then the switch and buttons. The constructor reads the slide
 * once and fills the row from left to right, calling the thumbnail and chip builders on the way.
 * The card stores no copy of the slide, so a changed slide needs a new card. User actions leave as
 * signals that carry no index or slide id, which means the receiver has to bind each card to its
 * position when connecting.
 */
#include "views/restaurant/studio/studio_welcome_slide_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "utils/kavri_color_utils.h"
#include "views/kiosk/widgets/culinary_dish_artwork.h"
#include "views/kiosk/widgets/kiosk_media_surface.h"
#include "views/restaurant/combo_builder_flow_layout.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/eliding_label.h"
#include "views/widgets/toggle_switch.h"

using CartViews::colourText;

namespace {

// The slide's colours from top to bottom.
class GradientStrip : public QWidget {
public:
    GradientStrip(QColor top, QColor bottom, QWidget* parent)
        : QWidget(parent)
        , _top(top)
        , _bottom(bottom)
    {
        // Only the width is fixed; the row's layout sets the height, so painting reads the size
        // anew each time.
        setFixedWidth(8);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The gradient spans the current height, so both end colours show in full on a short card
        // as well as a tall one.
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, _top);
        g.setColorAt(1, _bottom);
        // Without this the default pen would draw a thin outline around the strip.
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(rect(), 4, 4);
    }

private:
    QColor _top;
    QColor _bottom;
};

// Chips share one object name, so a caller that must find a particular chip renames it afterwards.
// The border is drawn in every case; passing the background colour as the border makes it blend
// in.
QLabel* chip(const QString& text, const QColor& background, const QColor& ink, const QColor& border, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("slide_chip"));
    CartViews::useIconFallback(label);
    label->setStyleSheet(QStringLiteral("background: %1; color: %2; border: 1px solid %3; border-radius: 10px; padding: 3px 8px; font-size: 11px; font-weight: 700;")
                             .arg(colourText(background), colourText(ink), colourText(border)));
    return label;
}

// The button's face is only an icon glyph, so the tip doubles as the accessible name and gives
// screen readers words to read.
QPushButton* arrow(const QString& icon, const QString& tip, const QString& name, bool enabled, QWidget* parent)
{
    auto* button = new QPushButton(CartViews::iconText(icon), parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setFont(CartViews::iconFont(22));
    button->setFixedSize(44, 36);
    button->setEnabled(enabled);
    // In a QDialog push buttons are auto-default, and Enter in a text field could then press one
    // of them.
    button->setAutoDefault(false);
    QColor muted = AppTheme::textMutedOf(parent);
    // Disabled arrows use the muted colour at 35% opacity, so they stay in place but read as
    // unavailable.
    QColor dim = muted;
    dim.setAlphaF(0.35);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid %2; border-radius: 8px; background: transparent; }"
                                         "QPushButton:disabled { color: %3; }"
                                         "QPushButton:focus { border: 2px solid #2563EB; }")
                              .arg(colourText(AppTheme::textOf(parent)), colourText(AppTheme::borderOf(parent)), colourText(dim)));
    return button;
}

} // namespace

// The match is exact and case-sensitive, and whatever is not listed, an empty value included,
// reads as "Cover". For example "fitWidth" gives "Pleine largeur", while "fitwidth" gives "Cover".
QString StudioWelcomeSlideCard::fitLabel(const QString& mediaFit)
{
    if (mediaFit == QStringLiteral("contain"))
        return QStringLiteral("Contain");
    if (mediaFit == QStringLiteral("fill"))
        return QStringLiteral("Étirer 100%");
    if (mediaFit == QStringLiteral("fitWidth"))
        return QStringLiteral("Pleine largeur");
    if (mediaFit == QStringLiteral("fitHeight"))
        return QStringLiteral("Pleine hauteur");
    return QStringLiteral("Cover");
}

// As with the fit, an unlisted or empty style gets the last label, here "Ken Burns", so the timing
// chip has a transition name in every case.
QString StudioWelcomeSlideCard::transitionLabel(const QString& transitionStyle)
{
    if (transitionStyle == QStringLiteral("fade"))
        return QStringLiteral("Fondu");
    if (transitionStyle == QStringLiteral("slide"))
        return QStringLiteral("Glissement");
    if (transitionStyle == QStringLiteral("zoomFade"))
        return QStringLiteral("Zoom doux");
    return QStringLiteral("Ken Burns");
}

// `index` counts from zero and `count` is the length of the whole list. They decide only the
// object name, which arrows are enabled and whether a delete button exists.
StudioWelcomeSlideCard::StudioWelcomeSlideCard(const KioskPromoBanner& slide, int index, int count, QWidget* parent)
    : QFrame(parent)
{
    // The style sheet below selects by this name, so it has to be set first. The name follows the
    // position and changes when slides are reordered; the "slideId" property follows the slide
    // itself.
    setObjectName(QStringLiteral("studio_slide_card_%1").arg(index));
    setProperty("slideId", slide.id);
    QColor border = AppTheme::borderOf(this);
    if (!slide.isActive)
        border.setAlphaF(0.6);
    // The id selector keeps the background and border on the card; a bare rule would also reach
    // the labels inside it.
    setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 14px; }")
                      .arg(objectName(), colourText(AppTheme::surfaceOf(this)), colourText(border)));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 12, 10);
    row->setSpacing(10);
    // The second argument is an opaque ARGB value. `fromRgba` keeps the alpha byte, which the
    // plain QColor(QRgb) constructor would ignore.
    const QColor start = QColor::fromRgba(RestaurantVisualIdentity::parseHexColor(slide.gradientStartHex, 0xFFB91C1C));
    const QColor end = QColor::fromRgba(RestaurantVisualIdentity::parseHexColor(slide.gradientEndHex, 0xFF7F1D1D));
    row->addWidget(new GradientStrip(start, end, this));

    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(6);
    // The ends of the list have nowhere to go. With three slides, index 0 has only "down" (0 < 2),
    // index 1 has both, and index 2 has only "up" (2 < 2 is false). A single slide has both arrows
    // disabled.
    auto* up = arrow(QStringLiteral("expand_less"), QStringLiteral("Monter ce slide"), QStringLiteral("slide_move_up"), index >= 1, this);
    auto* down = arrow(QStringLiteral("expand_more"), QStringLiteral("Descendre ce slide"), QStringLiteral("slide_move_down"), index < count - 1, this);
    connect(up, &QPushButton::clicked, this, &StudioWelcomeSlideCard::moveUpRequested);
    connect(down, &QPushButton::clicked, this, &StudioWelcomeSlideCard::moveDownRequested);
    arrows->addWidget(up);
    arrows->addWidget(down);
    row->addLayout(arrows);
    row->addWidget(_thumbnail(slide));

    auto* body = new QVBoxLayout;
    body->setSpacing(6);
    body->addWidget(_chips(slide));
    auto* title = new ElidingLabel(slide.title, this);
    title->setObjectName(QStringLiteral("slide_title"));
    title->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: 800; color: %1;")
                             .arg(colourText(slide.isActive ? AppTheme::textOf(this) : AppTheme::textMutedOf(this))));
    body->addWidget(title);
    // An empty subtitle gets no label at all, so the column keeps no blank line or extra spacing
    // for it.
    if (!slide.subtitle.isEmpty()) {
        auto* subtitle = new QLabel(slide.subtitle, this);
        subtitle->setObjectName(QStringLiteral("slide_subtitle"));
        subtitle->setWordWrap(true);
        // Caps the wrapped text at two lines plus 2 pixels: a line spacing of 15 gives 32. Longer
        // text is cut off, which keeps rows at a similar height.
        subtitle->setMaximumHeight(subtitle->fontMetrics().lineSpacing() * 2 + 2);
        subtitle->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(colourText(AppTheme::textMutedOf(this))));
        body->addWidget(subtitle);
    }
    body->addStretch(1);
    // The stretch factor gives the text column all the spare width; the strip, arrows and actions
    // keep their own.
    row->addLayout(body, 1);

    auto* actions = new QVBoxLayout;
    actions->setSpacing(6);
    auto* active = new ToggleSwitch(this);
    active->setObjectName(QStringLiteral("slide_active_switch"));
    active->setAccessibleName(QStringLiteral("Slide actif"));
    // The state is set before the connection below, so building a card for an active slide does
    // not emit `activeToggled`.
    active->setChecked(slide.isActive);
    connect(active, &QCheckBox::toggled, this, &StudioWelcomeSlideCard::activeToggled);
    actions->addWidget(active, 0, Qt::AlignRight);
    auto* edit = new QPushButton(CartViews::iconText(QStringLiteral("edit")), this);
    edit->setObjectName(QStringLiteral("slide_edit"));
    edit->setToolTip(QStringLiteral("Modifier ce slide"));
    edit->setAccessibleName(QStringLiteral("Modifier ce slide"));
    edit->setFont(CartViews::iconFont(20));
    edit->setFixedSize(44, 40);
    edit->setAutoDefault(false);
    connect(edit, &QPushButton::clicked, this, &StudioWelcomeSlideCard::editRequested);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(edit);
    // A lone slide gets no delete button. The tab checks the list again when the signal arrives,
    // because this count dates from when the card was built.
    if (count >= 2) {
        auto* remove = new QPushButton(CartViews::iconText(QStringLiteral("delete")), this);
        remove->setObjectName(QStringLiteral("slide_delete"));
        remove->setToolTip(QStringLiteral("Supprimer"));
        remove->setAccessibleName(QStringLiteral("Supprimer"));
        remove->setFont(CartViews::iconFont(20));
        remove->setFixedSize(44, 40);
        remove->setAutoDefault(false);
        remove->setStyleSheet(QStringLiteral("QPushButton { color: #DC2626; border: 1px solid #DC2626; border-radius: 8px; background: transparent; }"
                                             "QPushButton:focus { border: 2px solid #2563EB; }"));
        connect(remove, &QPushButton::clicked, this, &StudioWelcomeSlideCard::deleteRequested);
        buttons->addWidget(remove);
    }
    actions->addLayout(buttons);
    actions->addStretch(1);
    row->addLayout(actions);
}

// Shows the slide's media when it has some and drawn artwork otherwise. Both branches start from
// the same options, so the fallback artwork matches what a slide without media displays.
QWidget* StudioWelcomeSlideCard::_thumbnail(const KioskPromoBanner& slide)
{
    CulinaryDishArtwork::Options art;
    art.title = slide.title;
    art.category = slide.linkedCategory;
    art.accentColor = QColor::fromRgba(slide.gradientStartColor());
    art.compact = true;
    art.borderRadius = 10;
    QWidget* thumb = nullptr;
    // `imagePath` is dereferenced here, so `hasMedia()` must be true only when a path is set. The
    // fallback is created without a parent and handed to the surface.
    if (slide.hasMedia()) {
        auto* fallback = new CulinaryDishArtwork(art);
        auto* surface = new KioskMediaSurface(*slide.imagePath, KioskMediaSurface::fitOf(slide.mediaFit),
                                              KioskMediaSurface::alignmentOf(slide.mediaAlignment), fallback, this);
        thumb = surface;
    } else {
        thumb = new CulinaryDishArtwork(art, this);
    }
    thumb->setObjectName(QStringLiteral("slide_thumbnail"));
    // One size for both branches keeps the thumbnails aligned from row to row.
    thumb->setFixedSize(96, 72);
    return thumb;
}

// Adds the chips in a fixed order: media type, fit, timing, badge, price, target category. The
// type and timing chips are always present; the others appear only when the slide has something to
// show.
QWidget* StudioWelcomeSlideCard::_chips(const KioskPromoBanner& slide)
{
    auto* host = new QWidget(this);
    auto* flow = new ComboBuilderFlowLayout(host, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    const QColor panel = AppTheme::panelRecessedOf(this);
    const QColor text = AppTheme::textOf(this);
    const QColor border = AppTheme::borderOf(this);
    const QString type = slide.effectiveMediaType();
    // Any type other than the two tested falls through to the palette icon.
    const QString typeIcon = type == QStringLiteral("animatedVideo") ? QStringLiteral("motion_photos_on")
        : type == QStringLiteral("photo")                           ? QStringLiteral("image")
                                                                    : QStringLiteral("palette");
    const QColor blue = AppTheme::accentBlueOf(this);
    QColor blueTint = blue;
    blueTint.setAlphaF(0.14);
    // Only the animated type gets the blue tint, ink and border; the others use the neutral panel
    // colours.
    const bool video = type == QStringLiteral("animatedVideo");
    flow->addWidget(chip(CartViews::iconBeforeWords(typeIcon, slide.mediaTypeLabel()), video ? blueTint : panel,
                         video ? blue : text, video ? blue : border, host));
    // A fit has no meaning without media, so drawn artwork gets no such chip.
    if (slide.hasMedia())
        flow->addWidget(chip(fitLabel(slide.mediaFit), panel, text, border, host));
    // Shows the clamped duration, which can differ from the stored one. A clamped value of 6 with
    // "fade" reads "6s · Fondu".
    QLabel* timing = chip(QString::number(slide.clampedDurationSeconds()) + QStringLiteral("s · ") + transitionLabel(slide.transitionStyle),
                          panel, text, border, host);
    timing->setObjectName(QStringLiteral("slide_timing_chip"));
    timing->setFont(CartViews::figuresFont(timing->font(), 11, true));
    // `setFont` has just replaced the font that `chip()` prepared, so the icon fallback has to be
    // applied again, after it.
    CartViews::useIconFallback(timing);
    flow->addWidget(timing);
    // The test for emptiness comes after the stripping, so a badge with no text left gets no chip,
    // not even its icon.
    const QString badge = RestaurantVisualIdentity::stripLeadingEmoji(slide.badgeText);
    if (!badge.isEmpty()) {
        const std::optional<IconGlyph> glyph = slide.resolvedBadgeIcon();
        const QColor start = QColor::fromRgba(slide.gradientStartColor());
        // The badge sits on the slide's own start colour, so its ink is computed for contrast
        // against that colour. A text "promo" without a glyph shows as "PROMO".
        QLabel* b = chip((glyph ? glyph->text() + QStringLiteral(" ") : QString()) + badge.toUpper(), start,
                         QColor::fromRgba(KavriColorUtils::contrastInkOn(slide.gradientStartColor())), start, host);
        b->setObjectName(QStringLiteral("slide_badge_chip"));
        flow->addWidget(b);
    }
    // The price keeps its text as typed, unlike the badge; an icon key that resolves to nothing
    // just leaves the glyph out.
    if (!slide.priceText.isEmpty()) {
        const std::optional<IconGlyph> glyph = KioskPromoBanner::resolveIconByKey(slide.priceIcon);
        flow->addWidget(chip((glyph ? glyph->text() + QStringLiteral(" ") : QString()) + slide.priceText, panel, text, border, host));
    }
    // The category is optional, so its presence is tested before its content; absent and empty
    // both mean no chip.
    if (slide.linkedCategory && !slide.linkedCategory->isEmpty())
        flow->addWidget(chip(QStringLiteral("Cible : ") + *slide.linkedCategory, panel, text, border, host));
    return host;
}
