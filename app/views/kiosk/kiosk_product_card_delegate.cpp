/*
 * Paints product cards in an item view and tells which part of a card lies under a point. Two
 * layouts exist, a grid card with the picture on top and an editorial card with the picture at the
 * side, chosen by the current look. Painting and hit testing take the button rectangles from the
 * same methods, so what is drawn is what reacts. Rectangles are worked out for left-to-right and
 * mirrored as the last step, which must happen once for each.
 */
#include "views/kiosk/kiosk_product_card_delegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include "config/app_theme.h"
#include "views/kiosk/kiosk_catalog_model.h"
#include "views/kiosk/kiosk_product_card_paint.h"

namespace Paint = KioskProductCardPaint;

namespace {

// Flips inner horizontally within outer for right-to-left and leaves its height and vertical place
// alone. In an outer from 0 to 300, an inner from 12 to 60 moves to 240 to 288, so its gap of 12
// changes sides.
QRectF mirrored(Qt::LayoutDirection direction, const QRectF& outer, const QRectF& inner)
{
    if (direction != Qt::RightToLeft)
        return inner;
    return QRectF(outer.left() + (outer.right() - inner.right()), inner.top(), inner.width(), inner.height());
}

const QString kCustomize = QStringLiteral("Personnaliser");

} // namespace

KioskProductCardDelegate::KioskProductCardDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QSize KioskProductCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // The cell holds the card plus the gap to its neighbours. cardRect puts the card at the cell's
    // top left, so the gap lies on the right and at the bottom.
    return _look.cardSize + QSize(_look.spacing, _look.spacing);
}

QRectF KioskProductCardDelegate::cardRect(const QRect& cell) const
{
    return QRectF(cell.topLeft(), QSizeF(_look.cardSize));
}

// The two button methods call each other: the editorial branch here starts from addRect, and the
// grid branch of addRect starts from customizeRect. This ends because the branch called in each
// case stands alone; a change that makes both depend on each other in one layout would recurse
// without end.
QRectF KioskProductCardDelegate::customizeRect(const QRectF& card, Qt::LayoutDirection direction) const
{
    QRectF r;
    if (_look.editorial) {
        // Asked for in left-to-right, whatever the direction, because the result is mirrored
        // below. With the card's right edge at 500, the add button starts at 358 and this one
        // spans 306 to 350.
        const QRectF add = addRect(card, Qt::LeftToRight);
        r = QRectF(add.left() - 8 - 44, card.bottom() - 14 - 44, 44, 44);
    } else {
        const bool narrow = isNarrow(card.width());
        const double pad = narrow ? 10 : 12;
        const QSizeF size = narrow ? QSizeF(42, 44) : QSizeF(48, 48);
        r = QRectF(QPointF(card.left() + pad, card.bottom() - pad - size.height()), size);
    }
    return mirrored(direction, card, r);
}

QRectF KioskProductCardDelegate::addRect(const QRectF& card, Qt::LayoutDirection direction) const
{
    QRectF r;
    if (_look.editorial) {
        const double width = 128;
        r = QRectF(card.right() - 14 - width, card.bottom() - 14 - 44, width, 44);
    } else {
        const bool narrow = isNarrow(card.width());
        const double pad = narrow ? 10 : 12;
        const QRectF customize = customizeRect(card, Qt::LeftToRight);
        // Takes the width left after the customise button. On a card 300 wide that is not narrow,
        // customise ends at 60, so this starts at 68 and is 300 - 12 - 60 - 8 = 220 wide, ending
        // 12 from the edge.
        r = QRectF(customize.right() + 8, customize.top(), card.right() - pad - customize.right() - 8, narrow ? 44 : 48);
    }
    return mirrored(direction, card, r);
}

// The direction must be the one the card was painted with, or the two buttons are found on the
// wrong sides. A point in the gap around the card gives none, and one in the 8 between the buttons
// counts as the card itself.
KioskProductCardDelegate::Zone KioskProductCardDelegate::zoneAt(const QRect& cell, const QPoint& position,
                                                                Qt::LayoutDirection direction) const
{
    const QRectF card = cardRect(cell);
    if (!card.contains(position))
        return Zone::none;
    if (customizeRect(card, direction).contains(position))
        return Zone::customize;
    if (addRect(card, direction).contains(position))
        return Zone::add;
    return Zone::card;
}

bool KioskProductCardDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                         const QModelIndex& index)
{
    // The customise button shows an icon without a label, so it gets a tooltip with its name.
    // Returning true marks the event as handled; other places go to the base class.
    if (event && event->type() == QEvent::ToolTip
        && zoneAt(option.rect, event->pos(), view ? view->layoutDirection() : Qt::LeftToRight) == Zone::customize) {
        QToolTip::showText(event->globalPos(), kCustomize, view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

void KioskProductCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The cast fails if a proxy model stands between the view and the catalogue, and then nothing
    // is painted.
    const auto* model = qobject_cast<const KioskCatalogModel*>(index.model());
    const Product* product = model ? model->productAt(index) : nullptr;
    if (!product)
        return;
    const QRectF card = cardRect(option.rect);
    const double radius = qMax(0.0, _look.identity.cardBorderRadius);
    QPainter& p = *painter;
    // The view uses one painter for many items, so its state is restored at the end. There must be
    // no return between save and restore.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(_look.palette.border, 1));
    p.setBrush(_look.palette.surface);
    // A pen of width 1 is centred on the outline, so an inset of 0.5 keeps the border within the
    // card. The focus frame below, 3 wide, needs 1.5 for the same reason.
    p.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    if (_look.editorial)
        paintEditorial(p, card, *product, option.direction);
    else
        paintGrid(p, card, *product, option.direction);
    // The frame shows on the focused item only while the view itself has the keyboard focus.
    if ((option.state & QStyle::State_HasFocus) && option.widget && option.widget->hasFocus()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(_look.palette.primary, 3));
        p.drawRoundedRect(card.adjusted(1.5, 1.5, -1.5, -1.5), radius, radius);
    }
    p.restore();
}

void KioskProductCardDelegate::paintButtons(QPainter& p, const QRectF& card, bool narrow, Qt::LayoutDirection direction) const
{
    const KioskPalette& pal = _look.palette;
    // The ink is derived from the brand colour, as the venue can choose a light or a dark one.
    const QColor ink = KioskPalette::inkOn(pal.primary);
    Paint::button(p, customizeRect(card, direction), 12, QColor(), pal.border, QStringLiteral("tune"), QString(),
                  pal.textPrimary, 16);
    // A narrow grid card drops the icon to leave the room to the label.
    Paint::button(p, addRect(card, direction), 12, pal.primary, QColor(),
                  (narrow && !_look.editorial) ? QString() : QStringLiteral("add"), QStringLiteral("Ajouter"), ink,
                  narrow ? 14 : 15);
}

void KioskProductCardDelegate::paintGrid(QPainter& p, const QRectF& card, const Product& product,
                                         Qt::LayoutDirection direction) const
{
    const KioskPalette& pal = _look.palette;
    const bool narrow = isNarrow(card.width());
    const double radius = qMax(0.0, _look.identity.cardBorderRadius - 1);
    // The picture lies inside the 1 wide border, and its corner radius is 1 smaller to follow the
    // inner curve. Its height is 11/16 of the card's width: 220 for a card 320 wide.
    const QRectF picture(card.left() + 1, card.top() + 1, card.width() - 2, card.width() * 11.0 / 16.0);
    Paint::artwork(p, Paint::roundedPath(picture, radius, radius, 0, 0), product, pal.primary, false, !pal.isLight,
                   p.device() ? p.device()->devicePixelRatioF() : 1.0);
    if (const std::optional<ProductVisualBadge> badge = _look.identity.badgeForProduct(product.id)) {
        const QSizeF chip = Paint::badgeChipSize(*badge, true, 11);
        const QRectF at = mirrored(direction, picture, QRectF(QPointF(picture.left() + 10, picture.top() + 10), chip));
        Paint::badgeChip(p, at.topLeft(), *badge, true, 11);
    }
    const double pad = narrow ? 10 : 12;
    // The height of 0 is deliberate: this rectangle only carries the left edge, top and width for
    // the boxes below.
    const QRectF text(card.left() + pad, picture.bottom() + 10, card.width() - 2 * pad, 0);
    const QFont labelFont = Paint::font(narrow ? 13.5 : 15, true);
    p.setFont(labelFont);
    p.setPen(pal.textPrimary);
    const QFontMetricsF labelMetrics(labelFont);
    const QRectF labelBox(text.left(), text.top(), text.width(), labelMetrics.lineSpacing() * 2 + 1);
    const int align = Qt::AlignTop | Qt::AlignLeading | Qt::TextWordWrap;
    QString label = product.label;
    if (labelMetrics.boundingRect(labelBox, align, label).height() > labelBox.height() + 0.5) {
        // elidedText works on a single line, so a wrapped label is shortened one character at a
        // time until it fits in two lines with the ellipsis. The emptiness check ends the loop
        // even when nothing fits.
        while (!label.isEmpty() && labelMetrics.boundingRect(labelBox, align, label + QStringLiteral("…")).height() > labelBox.height() + 0.5)
            label.chop(1);
        label = label.trimmed() + QStringLiteral("…");
    }
    p.drawText(labelBox, align, label);

    const QRectF customize = customizeRect(card, direction);
    const QFont priceFont = Paint::font(narrow ? 16 : 18, true, true);
    p.setFont(priceFont);
    p.setPen(pal.isLight ? pal.textPrimary : pal.secondary);
    const double priceHeight = QFontMetricsF(priceFont).height();
    // The price is placed upwards from the buttons, not below the label, so it stays put whether
    // the label takes one line or two. With the button top at 240 and a price height of 24 it
    // spans 208 to 232.
    const QRectF priceBox(text.left(), customize.top() - 8 - priceHeight, text.width(), priceHeight);
    p.drawText(priceBox, Qt::AlignVCenter | Qt::AlignLeading,
               QFontMetricsF(priceFont).elidedText(AppTheme::formatCurrency(product.priceTtc), Qt::ElideRight, priceBox.width()));
    paintButtons(p, card, narrow, direction);
}

void KioskProductCardDelegate::paintEditorial(QPainter& p, const QRectF& card, const Product& product,
                                              Qt::LayoutDirection direction) const
{
    const KioskPalette& pal = _look.palette;
    // Identity radii below 5 still give the picture corners of 4, and those above 27 stop at 26.
    const double radius = qBound(4.0, _look.identity.cardBorderRadius - 1, 26.0);
    const QRectF picture = mirrored(direction, card, QRectF(card.left() + 1, card.top() + 1, 156, card.height() - 2));
    // Only the two corners on the card's outer side are rounded; the side facing the text stays
    // straight. The picture changes sides with the direction, so the rounded corners do too.
    const QPainterPath clip = direction == Qt::RightToLeft ? Paint::roundedPath(picture, 0, radius, radius, 0)
                                                           : Paint::roundedPath(picture, radius, 0, 0, radius);
    Paint::artwork(p, clip, product, pal.primary, false, !pal.isLight, p.device() ? p.device()->devicePixelRatioF() : 1.0);
    if (const std::optional<ProductVisualBadge> badge = _look.identity.badgeForProduct(product.id)) {
        const QSizeF chip = Paint::badgeChipSize(*badge, false, 11);
        const QRectF at = mirrored(direction, picture, QRectF(QPointF(picture.left() + 8, picture.top() + 8), chip));
        Paint::badgeChip(p, at.topLeft(), *badge, false, 11);
    }
    // Starts 16 after the picture and ends 14 before the card's edge: 172 to 486 on a card 500
    // wide.
    const QRectF columnLtr(card.left() + 156 + 16, card.top() + 14, card.width() - 156 - 30, card.height() - 28);
    const QRectF column = mirrored(direction, card, columnLtr);
    const QFont labelFont = Paint::font(16, true);
    const QFontMetricsF labelMetrics(labelFont);
    p.setFont(labelFont);
    p.setPen(pal.textPrimary);
    const QRectF labelBox(column.left(), column.top(), column.width(), labelMetrics.lineSpacing() * 2 + 1);
    p.drawText(labelBox, Qt::AlignTop | Qt::AlignLeading | Qt::TextWordWrap, product.label);
    const QFont categoryFont = Paint::font(12);
    p.setFont(categoryFont);
    p.setPen(pal.textSecondary);
    // Placed below the full two-line box, so the category keeps its position under a short label.
    const QRectF categoryBox(column.left(), labelBox.bottom() + 2, column.width(), QFontMetricsF(categoryFont).height());
    p.drawText(categoryBox, Qt::AlignVCenter | Qt::AlignLeading,
               QFontMetricsF(categoryFont).elidedText(product.category, Qt::ElideRight, column.width()));

    const QRectF customizeLtr = customizeRect(card, Qt::LeftToRight);
    const QFont priceFont = Paint::font(19, true, true);
    p.setFont(priceFont);
    p.setPen(pal.isLight ? pal.textPrimary : pal.secondary);
    // Fills the space between the column's start and the customise button, less 8. On a card 500
    // wide that is 172 to 298, so a price wider than 126 is elided. Both inputs are left-to-right,
    // and the result is mirrored once.
    const QRectF priceBox = mirrored(direction, card, QRectF(columnLtr.left(), customizeLtr.top(),
                                                             customizeLtr.left() - 8 - columnLtr.left(), customizeLtr.height()));
    p.drawText(priceBox, Qt::AlignVCenter | Qt::AlignLeading,
               QFontMetricsF(priceFont).elidedText(AppTheme::formatCurrency(product.priceTtc), Qt::ElideRight, priceBox.width()));
    paintButtons(p, card, false, direction);
}
