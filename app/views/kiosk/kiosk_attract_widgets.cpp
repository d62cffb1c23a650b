/*
 * Draws the backdrop, order button and service tiles of a welcome screen, plus a layer that lets
 * taps fall through its gaps. Colours come from the venue's palette, or from fixed black and white
 * tones when a piece sits on a picture. Child labels, picture and veil ignore the mouse, so a tap
 * on them lands on the tile or backdrop that holds them. The layer masks itself down to its
 * visible controls, so a tap between them reaches the widget beneath.
 */
#include "views/kiosk/kiosk_attract_widgets.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "views/kiosk/kiosk_palette.h"
#include "views/kiosk/widgets/kiosk_brand_paint.h"
#include "views/kiosk/widgets/kiosk_media_surface.h"
#include "views/widgets/cart_panel_support.h"

using CartViews::colourText;
using CartViews::withAlpha;

namespace {

// The inset of 1.5 is half the pen's width, which keeps the whole stroke inside the widget where
// it is not clipped. Call it last in a paint, or later fills cover the ring; it uses the smoothing
// already set on the painter.
void focusRing(QPainter& p, const QWidget* w, double radius)
{
    if (!w->hasFocus())
        return;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xFF60A5FA), 3));
    p.drawRoundedRect(QRectF(w->rect()).adjusted(1.5, 1.5, -1.5, -1.5), radius, radius);
}

} // namespace

KioskAttractBackdrop::KioskAttractBackdrop(const RestaurantVisualIdentity& identity, QWidget* parent)
    : QWidget(parent)
    , _identity(identity)
{
    setObjectName(QStringLiteral("kioskAttractBackdrop"));
    // With a picture the work is done by child widgets, without one by paintEvent, which repeats
    // this test. The path is dereferenced below with no check of its own, so this test has to
    // imply that a path is present.
    if (identity.hasCustomAttractBackground()) {
        auto* fallback = new QWidget;
        // A plain child widget does not fill itself from its palette, so without this the page
        // colour would not show.
        fallback->setAutoFillBackground(true);
        QPalette pal = fallback->palette();
        pal.setColor(QPalette::Window, KioskPalette::of(identity).page);
        fallback->setPalette(pal);
        auto* media = new KioskMediaSurface(identity.attractBackgroundImagePath->trimmed(), KioskMediaFit::cover,
                                            Qt::AlignCenter, fallback, this);
        media->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* fill = new QVBoxLayout(this);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(media);
        // The cap of 0.85 keeps the picture visible under any setting. An opacity of 0.4 becomes
        // alpha 102; a setting of 1 is held at 0.85 and becomes alpha 216.
        _veil = std::clamp(identity.attractOverlayOpacity, 0.0, 0.85);
        _veilLayer = new QWidget(this);
        _veilLayer->setObjectName(QStringLiteral("kioskAttractVeil"));
        _veilLayer->setAttribute(Qt::WA_TransparentForMouseEvents);
        _veilLayer->setAttribute(Qt::WA_StyledBackground);
        _veilLayer->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, %1);").arg(int(_veil * 255)));
        _veilLayer->setProperty("veilOpacity", _veil);
        // The veil is outside the layout, so its place above the picture comes from this call and
        // its size from resizeEvent.
        _veilLayer->raise();
    }
}

void KioskAttractBackdrop::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (_identity.hasCustomAttractBackground())
        return;
    const KioskPalette palette = KioskPalette::of(_identity);
    p.fillRect(rect(), palette.page);
    // Light palettes keep the flat page colour already filled in.
    if (palette.isLight)
        return;
    // The glow sits above the middle and scales with the shorter side: on 1000 by 1600 its centre
    // is (500, 520) and its radius 600. Its outer stop is the page colour, which continues beyond
    // the radius, so no edge shows.
    const QPointF centre(width() / 2.0, height() / 2.0 * (1 - 0.35));
    const double radius = 1.2 * std::min(width(), height()) / 2.0;
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0, KioskBrandPaint::mixOpaque(palette.page, palette.primary, 0.14));
    glow.setColorAt(1, palette.page);
    p.fillRect(rect(), glow);
}

void KioskAttractBackdrop::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Null when the venue has no picture, as the veil is only made in that branch.
    if (_veilLayer)
        _veilLayer->setGeometry(rect());
}

// QWidget's own handler would ignore the event and pass it to the parent. It is not called, so the
// release ends here whatever the button, and only the left one is reported.
void KioskAttractBackdrop::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit tapped();
}

// The text is put in capitals once and the font is set on the widget, so the size hint, the
// painting and the accessible name work from the same string and metrics.
KioskAttractCta::KioskAttractCta(const RestaurantVisualIdentity& identity, bool compact, bool onMedia, QWidget* parent)
    : KioskTapTarget(parent)
    , _identity(identity)
    , _compact(compact)
    , _onMedia(onMedia)
    , _text(identity.ctaButtonText.toUpper())
{
    setObjectName(QStringLiteral("kioskAttractCta"));
    setAccessibleName(_text);
    setMinimumHeight(62);
    QFont f = font();
    f.setPixelSize(compact ? 16 : 19);
    f.setBold(true);
    setFont(f);
}

// Adds an eighth of the text's width as slack, then icon, gap and side padding. A compact button
// whose text measures 200 asks for 200 + 25 + 24 + 12 + 64 = 325. A 20 high font gives 52, so the
// minimum of 62 wins.
QSize KioskAttractCta::sizeHint() const
{
    const int icon = _compact ? 24 : 28;
    const QFontMetrics metrics(font());
    return QSize(metrics.boundingRect(_text).width() + metrics.horizontalAdvance(_text) / 8 + icon + 12 + 64,
                 std::max(62, metrics.height() + 32));
}

void KioskAttractCta::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Follows the venue's card radius within limits: 20 gives 16, while 10 would give 8 and is
    // raised to 12.
    const double radius = std::clamp(_identity.cardBorderRadius * 0.8, 12.0, 24.0);
    const KioskPalette palette = KioskPalette::of(_identity);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    const QString& style = _identity.ctaButtonStyle;
    if (style == u"outline") {
        p.fillPath(shape, _onMedia ? QColor(0, 0, 0, 90) : withAlpha(palette.primary, 0.12));
        p.setPen(QPen(_onMedia ? QColor(Qt::white) : palette.primary, 2));
        p.drawPath(shape);
    } else if (style == u"glow") {
        QLinearGradient g(box.topLeft(), box.bottomRight());
        g.setColorAt(0, palette.primary);
        g.setColorAt(1, palette.primary.lighter(125));
        // The shadow is the same shape moved down by 4 and must be filled first, so that the
        // gradient leaves just its lower edge showing.
        p.fillPath(shape.translated(0, 4), withAlpha(palette.primary, 0.35));
        p.fillPath(shape, g);
    } else {
        // Any other style word, an empty or unknown one included, ends here with a solid fill.
        p.fillPath(shape, palette.primary);
    }
    const QColor ink = QColor::fromRgba(_identity.ctaInkColor(_onMedia));
    const int iconSize = _compact ? 24 : 28;
    const int textWidth = int(QFontMetricsF(font()).horizontalAdvance(_text)) + 6;
    // Centres icon and text as one group, at least 12 from each side. In a box 300 wide with a 28
    // icon and a 200 wide text, the group is 28 + 12 + 206 = 246 and starts at 28. A 400 wide text
    // is held to a group of 276, and the 236 left for the words shortens them.
    const int total = std::min(int(box.width()) - 24, iconSize + 12 + textWidth);
    const int left = int(box.left() + (box.width() - total) / 2);
    p.setPen(ink);
    p.setFont(CartViews::iconFont(iconSize));
    p.drawText(QRect(left, 0, iconSize, height()), Qt::AlignCenter, CartViews::iconText(QStringLiteral("arrow_forward")));
    p.setFont(font());
    const QString shown = fontMetrics().elidedText(_text, Qt::ElideRight, total - iconSize - 12);
    p.drawText(QRect(left + iconSize + 12, 0, total - iconSize - 12, height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
    focusRing(p, this, radius);
}

// Colours are worked out here and only fill, border and radius are kept, so a changed identity
// needs a new tile.
KioskAttractTile::KioskAttractTile(const RestaurantVisualIdentity& identity, const QString& iconName, const QString& title,
                                   const std::optional<QString>& subtitle, bool onMedia, QWidget* parent)
    : KioskTapTarget(parent)
    , _radius(std::clamp(identity.cardBorderRadius * 0.7, 10.0, 20.0))
{
    const KioskPalette palette = KioskPalette::of(identity);
    setAccessibleName(title);
    setMinimumHeight(54);
    _fill = onMedia ? QColor(0, 0, 0, int(255 * 0.48)) : palette.surface;
    _border = onMedia ? QColor(255, 255, 255, int(255 * 0.28)) : palette.border;
    const QColor titleInk = onMedia ? QColor(Qt::white) : palette.textPrimary;
    const QColor subtitleInk = onMedia ? QColor(255, 255, 255, int(255 * 0.75)) : palette.textSecondary;
    const QColor iconInk = onMedia ? palette.secondary : palette.primary;

    auto label = [this](const QString& text, int size, bool bold, const QColor& ink) {
        auto* l = new QLabel(text, this);
        QFont f = l->font();
        f.setPixelSize(size);
        f.setBold(bold);
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colourText(ink)));
        l->setAlignment(Qt::AlignCenter);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        return l;
    };
    QLabel* heading = label(title.toUpper(), 16, true, titleInk);
    heading->setObjectName(QStringLiteral("kioskTileTitle"));
    // An absent subtitle gives one row of icon and title. A blank one still gives the column, only
    // without its third line, so null and empty are not interchangeable.
    if (!subtitle) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(18, 8, 18, 8);
        row->setSpacing(10);
        QLabel* icon = CartViews::iconLabel(iconName, 24, iconInk, this);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addStretch(1);
        row->addWidget(icon);
        row->addWidget(heading);
        row->addStretch(1);
        return;
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(6);
    QLabel* icon = CartViews::iconLabel(iconName, 22, iconInk, this);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The fixed 44 square with a radius of 22 makes the icon's ground a full circle.
    icon->setFixedSize(44, 44);
    icon->setAlignment(Qt::AlignCenter);
    icon->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 22px;")
                            .arg(colourText(iconInk), colourText(withAlpha(palette.primary, 0.16))));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addWidget(heading);
    if (!subtitle->trimmed().isEmpty()) {
        QLabel* detail = label(*subtitle, 13, false, subtitleInk);
        detail->setObjectName(QStringLiteral("kioskTileSubtitle"));
        detail->setWordWrap(true);
        column->addWidget(detail);
    }
}

void KioskAttractTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), _radius, _radius);
    p.fillPath(shape, _fill);
    p.setPen(QPen(_border, 1.2));
    p.drawPath(shape);
    focusRing(p, this, _radius);
}

KioskPassThroughLayer::KioskPassThroughLayer(QWidget* parent)
    : QWidget(parent)
{
}

// The base class handles the event first. The mask waits for the next turn of the event loop, when
// the children have had their geometry set. Passing this as the timer's context drops the call if
// the layer is destroyed before then.
bool KioskPassThroughLayer::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::LayoutRequest:
    case QEvent::Show:
        QTimer::singleShot(0, this, [this] { updateMask(); });
        break;
    default:
        break;
    }
    return handled;
}

// Builds the mask in two passes, in the layer's own coordinates. The first takes visible widgets
// without child widgets, such as labels; the second adds focusable ones whole, so a tile's padding
// answers taps too.
void KioskPassThroughLayer::updateMask()
{
    QRegion region;
    const QList<QWidget*> all = findChildren<QWidget*>();
    for (QWidget* w : all) {
        // Containers are left out because their rectangles would also cover the gaps between the
        // controls.
        if (!w->isVisibleTo(this) || w->findChild<QWidget*>())
            continue;
        region += QRect(w->mapTo(this, QPoint(0, 0)), w->size());
    }
    // Interactive composites (tiles, buttons with labels inside) count as a whole.
    for (QWidget* w : all)
        if (w->isVisibleTo(this) && w->focusPolicy() != Qt::NoFocus)
            region += QRect(w->mapTo(this, QPoint(0, 0)), w->size());
    // Qt treats an empty mask as no mask, which would make the whole layer catch taps; a single
    // pixel keeps it open.
    if (region.isEmpty())
        region = QRect(0, 0, 1, 1);
    setMask(region);
}
