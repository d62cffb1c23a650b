/*
 * Paints one promotion as a gradient strip with chips, title and subtitle, and holds its picture
 * in a child widget. showBanner() is the entry point: it takes a snapshot of the old strip if a
 * fade is due, stores the new data, then rebuilds the thumbnail where needed and places it. During
 * a fade paintEvent() draws the new strip first and the snapshot above it with falling opacity.
 * Clicks and keys emit tapped() with a copy of the current banner, and before the first
 * showBanner() the strip paints nothing and reports nothing.
 */
#include "views/kiosk/kiosk_catalog_banner.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include "views/kiosk/kiosk_product_card_paint.h"
#include "views/kiosk/widgets/culinary_dish_artwork.h"
#include "views/kiosk/widgets/kiosk_brand_paint.h"
#include "views/kiosk/widgets/kiosk_media_surface.h"

namespace Paint = KioskProductCardPaint;

KioskCatalogBannerStrip::KioskCatalogBannerStrip(QWidget* parent)
    : QWidget(parent)
    , _fade(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("kioskCatalogBanner"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    _fade->setDuration(380);
    // The value is the opacity of the old picture, hence the run from 1 down to 0: the new strip
    // is revealed from beneath.
    _fade->setStartValue(1.0);
    _fade->setEndValue(0.0);
    connect(_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _previousOpacity = v.toDouble();
        update();
    });
    // Runs when the fade reaches its end, not when stop() cuts it short. Dropping the pixmap frees
    // its memory and makes paintEvent() skip the overlay.
    connect(_fade, &QVariantAnimation::finished, this, [this] {
        _previous = QPixmap();
        _previousOpacity = 0;
        update();
    });
}

QSize KioskCatalogBannerStrip::sizeHint() const
{
    return { 600, _compact ? 92 : 108 };
}

QSize KioskCatalogBannerStrip::thumbnailSize() const
{
    return _compact ? QSize(76, 58) : QSize(104, 70);
}

// Text of blanks alone counts as no badge. paintStrip() uses the same test to reserve height and
// to draw, so the two cannot disagree.
bool KioskCatalogBannerStrip::showsBadgeChip() const
{
    return _banner && !_banner->cleanBadgeText().trimmed().isEmpty();
}

bool KioskCatalogBannerStrip::showsPriceChip() const
{
    return _banner && !_banner->priceText.trimmed().isEmpty();
}

bool KioskCatalogBannerStrip::isFading() const
{
    return _fade->state() == QAbstractAnimation::Running;
}

void KioskCatalogBannerStrip::showBanner(const KioskPromoBanner& banner, int carouselIndex,
                                         const RestaurantVisualIdentity& identity, const KioskPalette& palette, bool compact)
{
    // The index is part of the key, so the same banner at another carousel position counts as new:
    // id "promo" at index 2 gives "cat_banner_promo_2". An unchanged key updates the data without
    // a fade.
    const QString key = QStringLiteral("cat_banner_") + banner.id + QStringLiteral("_") + QString::number(carouselIndex);
    const bool newStrip = key != _key;
    // No fade for the very first banner, for a hidden or zero-width strip, or when reduced motion
    // is asked for.
    if (newStrip && _banner && isVisible() && !KioskBrandPaint::reducedMotion() && width() > 0) {
        _fade->stop();
        // The snapshot has to be taken before the members below change, since grab() paints from
        // them. If a fade was under way, the half-faded overlay is still set and becomes part of
        // the new snapshot, so the picture does not jump.
        _previous = grab();
        _previousOpacity = 1;
        _fade->start();
    }
    const bool sizeChanged = compact != _compact;
    _key = key;
    _banner = banner;
    _identity = identity;
    _palette = palette;
    _compact = compact;
    setFixedHeight(sizeHint().height());
    setAccessibleName(banner.title);

    const QString path = banner.hasMedia() ? banner.imagePath->trimmed() : QString();
    // The thumbnail is rebuilt for a new path, for a change of compact mode, which alters its
    // size, or when a path is set but the widget is gone. Otherwise the existing one stays, which
    // avoids creating it again on every call.
    if (path != _thumbnailPath || sizeChanged || (!path.isEmpty() && !_thumbnail)) {
        // Deleting a null pointer does nothing, and the QPointer clears itself, so an empty path
        // leaves the strip without a thumbnail.
        delete _thumbnail;
        _thumbnailPath = path;
        if (!path.isEmpty()) {
            CulinaryDishArtwork::Options art;
            art.imagePath = path;
            art.title = banner.title;
            art.category = banner.linkedCategory;
            art.accentColor = QColor::fromRgba(banner.gradientStartColor());
            art.borderRadius = 12;
            art.compact = true;
            auto* fallback = new CulinaryDishArtwork(art);
            _thumbnail = new KioskMediaSurface(path, KioskMediaSurface::fitOf(banner.mediaFit),
                                               KioskMediaSurface::alignmentOf(banner.mediaAlignment), fallback, this);
            _thumbnail->setObjectName(QStringLiteral("kioskCatalogBannerThumbnail"));
            // Lets clicks on the picture fall through to the strip, whose release handler reports
            // the tap.
            _thumbnail->setAttribute(Qt::WA_TransparentForMouseEvents);
            _thumbnail->setFixedSize(thumbnailSize());
            // A child created after its parent is already visible stays hidden until it is shown
            // explicitly.
            _thumbnail->show();
        }
    }
    placeThumbnail();
    update();
}

void KioskCatalogBannerStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeThumbnail();
}

void KioskCatalogBannerStrip::placeThumbnail()
{
    if (!_thumbnail)
        return;
    const QSize size = thumbnailSize();
    // At a width of 600 the normal thumbnail starts at 600 - 16 - 104 = 480; in a right-to-left
    // layout it starts at 16.
    const int x = layoutDirection() == Qt::RightToLeft ? 16 : width() - 16 - size.width();
    _thumbnail->setGeometry(QRect(QPoint(x, (height() - size.height()) / 2), size));
}

void KioskCatalogBannerStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintStrip(p);
    if (!_previous.isNull() && _previousOpacity > 0) {
        p.setOpacity(_previousOpacity);
        p.drawPixmap(0, 0, _previous);
    }
}

void KioskCatalogBannerStrip::paintStrip(QPainter& p)
{
    if (!_banner)
        return;
    const KioskPromoBanner& b = *_banner;
    const double radius = qMax(0.0, _identity.cardBorderRadius);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient gradient(box.topLeft(), box.topRight());
    gradient.setColorAt(0, QColor::fromRgba(b.gradientStartColor()));
    gradient.setColorAt(1, QColor::fromRgba(b.gradientEndColor()));
    p.setPen(QPen(QColor(255, 255, 255, 38), 1));
    p.setBrush(gradient);
    p.drawRoundedRect(box, radius, radius);
    if (hasFocus()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 3));
        p.drawRoundedRect(box.adjusted(2, 2, -2, -2), radius, radius);
    }

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Width kept free for the picture: 104 + 16 + 14 = 134 in normal size, 76 + 16 + 14 = 106 in
    // compact. The column then loses another 18 px on each side.
    const double thumbSpace = _thumbnail ? thumbnailSize().width() + 16 + 14 : 0;
    const QRectF column(rtl ? box.left() + thumbSpace + 18 : box.left() + 18, box.top() + 12,
                        box.width() - thumbSpace - 36, box.height() - 24);

    // Chips, title and subtitle stacked and centred vertically.
    const bool chips = showsBadgeChip() || showsPriceChip();
    const KavriTextStyle titleStyle = _identity.displayTextStyle(0xFFFFFFFF, _compact ? 15.5 : 18);
    const QFont titleFont = KioskBrandPaint::font(titleStyle);
    const QFont subtitleFont = Paint::font(_compact ? 12 : 13);
    const QString subtitle = b.subtitle.trimmed();
    const double chipHeight = 24;
    const double titleHeight = QFontMetricsF(titleFont).height();
    const double subtitleHeight = subtitle.isEmpty() ? 0 : QFontMetricsF(subtitleFont).height();
    const double total = (chips ? chipHeight + 6 : 0) + titleHeight + (subtitle.isEmpty() ? 0 : subtitleHeight + 2);
    // Centres the stack; if it is taller than the column, the clamp to 0 makes it start at the top
    // instead of above it.
    double y = column.top() + qMax(0.0, (column.height() - total) / 2);

    if (chips) {
        double x = rtl ? column.right() : column.left();
        const QFont chipFont = Paint::font(11, true);
        const QFontMetricsF cm(chipFont);
        // Hands out chip rectangles from the leading edge and moves x on past an 8 px gap. Left to
        // right, an 80 px chip at 18.5 puts the next one at 106.5.
        auto place = [&](double width) {
            const QRectF r(rtl ? x - width : x, y, width, chipHeight);
            x = rtl ? x - width - 8 : x + width + 8;
            return r;
        };
        if (showsBadgeChip()) {
            const QString text = b.cleanBadgeText().trimmed().toUpper();
            // Padding 10, icon 15, gap 5, text, padding 10. The 30 px inset used for the text
            // below is the sum of the first three.
            const QRectF chip = place(10 + 15 + 5 + cm.horizontalAdvance(text) + 10);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 90));
            p.drawRoundedRect(chip, chipHeight / 2, chipHeight / 2);
            KioskBrandPaint::icon(p, QRectF(rtl ? chip.right() - 25 : chip.left() + 10, chip.top(), 15, chipHeight),
                                  b.badgeIconGlyph(), Qt::white, 15);
            p.setFont(chipFont);
            p.setPen(Qt::white);
            p.drawText(rtl ? chip.adjusted(10, 0, -30, 0) : chip.adjusted(30, 0, -10, 0), Qt::AlignVCenter | Qt::AlignLeading, text);
        }
        if (showsPriceChip()) {
            const QFont priceFont = Paint::font(12, true, true);
            const QRectF chip = place(12 + QFontMetricsF(priceFont).horizontalAdvance(b.priceText) + 12);
            p.setPen(Qt::NoPen);
            p.setBrush(_palette.secondary);
            p.drawRoundedRect(chip, chipHeight / 2, chipHeight / 2);
            p.setFont(priceFont);
            p.setPen(KioskPalette::inkOn(_palette.secondary));
            p.drawText(chip, Qt::AlignCenter, b.priceText);
        }
        y += chipHeight + 6;
    }
    p.setFont(titleFont);
    p.setPen(Qt::white);
    p.drawText(QRectF(column.left(), y, column.width(), titleHeight), Qt::AlignVCenter | Qt::AlignLeading,
               QFontMetricsF(titleFont).elidedText(b.title, Qt::ElideRight, column.width()));
    y += titleHeight + 2;
    if (!subtitle.isEmpty()) {
        p.setFont(subtitleFont);
        p.setPen(QColor(255, 255, 255, 215));
        p.drawText(QRectF(column.left(), y, column.width(), subtitleHeight), Qt::AlignVCenter | Qt::AlignLeading,
                   QFontMetricsF(subtitleFont).elidedText(subtitle, Qt::ElideRight, column.width()));
    }
}

void KioskCatalogBannerStrip::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // Qt delivers the release to the widget that was pressed even if the pointer has left it, so
    // the position test lets a user cancel by sliding off.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _banner) {
        // A slot may call showBanner() and replace _banner; the copy keeps the signal's argument
        // valid and unchanged meanwhile.
        const KioskPromoBanner banner = *_banner;
        emit tapped(banner);
    }
}

void KioskCatalogBannerStrip::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) && _banner) {
        const KioskPromoBanner banner = *_banner;
        emit tapped(banner);
        // A handled key ends here. Others, and these keys while no banner is set, go on to the
        // base class.
        return;
    }
    QWidget::keyPressEvent(event);
}
