/*
 * Paints the cells of a product grid: a back tile, a retail card or a restaurant dish card, and
 * shows the tooltip of the dish card's options button. paint reads the cell kind, product,
 * quantity and prices from the index's roles and picks one painter, which draws from the
 * background up to the badges. The static helpers decide status, price badge, figures and
 * geometry, and the painters call them for what they draw. Card layouts are written left to right,
 * and one CellMirror set up in paint turns them for right-to-left views. helpEvent runs outside
 * that mirror, so it asks for the button's rectangle with the direction.
 */
#include "views/widgets/product_grid_delegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "config/app_theme.h"
#include "views/widgets/cell_mirror.h"
#include "utils/category_artwork.h"
#include "utils/material_icons.h"
#include "utils/money.h"
#include "views/widgets/product_grid_model.h"
#include "views/widgets/product_image_widget.h"
#include "views/widgets/product_image_widget_source.h"
#include "views/widgets/wrapped_text.h"

namespace {

// Shared by the card, its overlay and the back tile; the clips and the focus ring are derived from
// it by adding or subtracting their offset, so the curves stay parallel.
constexpr double kCardRadius = 12;
constexpr double kPad = 10;

// Sizes are in pixels and rounded, so 15 * 0.72 = 10.8 gives 11. The floor of 1 is there because
// Qt rejects a pixel size of zero or less. A null context falls back to the application's default
// font.
QFont textFont(const QWidget* context, double pixels, int weight = QFont::Normal)
{
    QFont font = context ? context->font() : QFont();
    font.setPixelSize(std::max(1, int(std::round(pixels))));
    font.setWeight(QFont::Weight(weight));
    return font;
}

QFont figuresFont(const QWidget* context, double pixels, int weight)
{
    QFont font = textFont(context, pixels, weight);
    return font;
}

QFont iconFont(double pixels)
{
    QFont font(MaterialIcons::fontFamily());
    font.setPixelSize(int(pixels));
    return font;
}

// The colour is taken by value, so the caller's theme colour keeps its own alpha.
QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

// A pill of text (and optional icon) whose left edge or right edge is at `anchor`; returns
// the rectangle it took.
QRectF paintPill(QPainter& p, QPointF topLeft, const QString& text, const QFont& font, const QColor& fill,
                 const QColor& ink, const QString& icon = QString(), std::optional<QColor> border = std::nullopt)
{
    const QFontMetricsF metrics(font);
    const double iconSize = icon.isEmpty() ? 0 : metrics.height();
    // 6 px of padding on each side, plus a square icon as tall as the font and a 3 px gap. With
    // text 30 wide and a font 14 high, the pill is 42 by 18 without an icon and 59 by 18 with one.
    const double width = metrics.horizontalAdvance(text) + 12 + (icon.isEmpty() ? 0 : iconSize + 3);
    const double height = metrics.height() + 4;
    const QRectF rect(topLeft, QSizeF(width, height));
    p.save();
    p.setPen(border ? QPen(*border, 1) : Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(rect, height / 2, height / 2);
    double x = rect.left() + 6;
    if (!icon.isEmpty()) {
        p.setFont(iconFont(iconSize));
        p.setPen(ink);
        CellMirror::drawText(p, QRectF(x, rect.top(), iconSize, height), Qt::AlignCenter, icon);
        x += iconSize + 3;
    }
    p.setFont(font);
    p.setPen(ink);
    // The text box ends 6 px before the right edge, which leaves exactly the measured advance of
    // the text.
    CellMirror::drawText(p, QRectF(x, rect.top(), rect.right() - x - 6, height), Qt::AlignVCenter | Qt::AlignLeft, text);
    p.restore();
    return rect;
}

// Measures a pill before it is placed, for callers that align to the right, centre it or test
// whether it fits. The sums must stay equal to those in paintPill, or such pills drift from their
// place.
QSizeF pillSize(const QString& text, const QFont& font, bool withIcon)
{
    const QFontMetricsF metrics(font);
    return QSizeF(metrics.horizontalAdvance(text) + 12 + (withIcon ? metrics.height() + 3 : 0), metrics.height() + 4);
}

// Fixed shades are for pills on top of a picture, where the theme's background does not matter;
// the theme's accents are for pills on the card itself. inStock leaves the switch and takes the
// green at the end.
QColor statusColour(ProductGridDelegate::Status status, bool fixedShades, const QWidget* context)
{
    switch (status) {
    case ProductGridDelegate::Status::out:
        return fixedShades ? QColor::fromRgba(ProductGridColors::statusRed) : AppTheme::accentRedOf(context);
    case ProductGridDelegate::Status::low:
        return fixedShades ? QColor::fromRgba(ProductGridColors::statusOrange) : AppTheme::accentOrangeOf(context);
    case ProductGridDelegate::Status::inStock:
        break;
    }
    return fixedShades ? QColor::fromRgba(ProductGridColors::statusGreen) : AppTheme::primaryGreenOf(context);
}

// The price block: the catalogue price alone, or the badge and struck catalogue price over the
// lower price. Shrinks to fit the width, never wraps.
void paintPriceBlock(QPainter& p, const QRectF& rect, const Product& product, double effective, bool wholesale,
                     const QColor& ink, double size, const QWidget* context)
{
    // An empty badge selects the single-price layout. That covers an effective price of zero, one
    // equal to the catalogue price and one above it: in these cases the catalogue price is what is
    // shown.
    const QString badge = ProductGridDelegate::priceBadge(product, effective, wholesale);
    const double catalogue = product.priceTtc;
    p.save();
    if (badge.isEmpty()) {
        QFont font = figuresFont(context, size, QFont::Bold);
        const QString text = AppTheme::formatCurrency(catalogue);
        // The width is measured at full size and the font scaled by the ratio: at size 15, a text
        // 120 wide in a block of 80 becomes 10 px. Below 8 px it shrinks no further.
        const double needed = QFontMetricsF(font).horizontalAdvance(text);
        if (needed > rect.width() && needed > 0)
            font.setPixelSize(std::max(8, int(size * rect.width() / needed)));
        p.setFont(font);
        p.setPen(ink);
        CellMirror::drawText(p, rect, Qt::AlignLeft | Qt::AlignBottom, text);
        p.restore();
        return;
    }
    const QColor badgeFill = badge == u"GROS" ? AppTheme::accentBlueOf(context) : AppTheme::accentOrangeOf(context);
    QFont small = figuresFont(context, size * 0.72, QFont::Normal);
    QFont badgeFont = textFont(context, size * 0.58, QFont::Black);
    QFont big = figuresFont(context, size, QFont::Black);
    const QString struck = AppTheme::formatCurrency(catalogue);
    const QString lower = AppTheme::formatCurrency(effective);
    // The first row is the badge, a 4 px gap and the struck price; the wider of the two rows sets
    // the scale for both.
    const double firstWidth = pillSize(badge, badgeFont, false).width() + 4 + QFontMetricsF(small).horizontalAdvance(struck);
    const double widest = std::max(firstWidth, QFontMetricsF(big).horizontalAdvance(lower));
    if (widest > rect.width() && widest > 0) {
        // One factor for all three fonts keeps their proportions. With a widest row of 125 in 100
        // px the factor is 0.8, so 11, 9 and 15 px become 8, 7 and 12. The floors keep small text
        // from vanishing.
        const double k = rect.width() / widest;
        small.setPixelSize(std::max(7, int(small.pixelSize() * k)));
        badgeFont.setPixelSize(std::max(7, int(badgeFont.pixelSize() * k)));
        big.setPixelSize(std::max(8, int(big.pixelSize() * k)));
    }
    // Heights are measured after the shrink, and both rows are stacked up from the bottom edge, so
    // the price sits at the same place whatever height the caller gives the block.
    const double bigHeight = QFontMetricsF(big).height();
    const double firstHeight = std::max(QFontMetricsF(small).height(), pillSize(badge, badgeFont, false).height());
    const double top = rect.bottom() - bigHeight - firstHeight;
    const QRectF pill = paintPill(p, QPointF(rect.left(), top), badge, badgeFont, badgeFill, Qt::white);
    p.setFont(small);
    p.setPen(AppTheme::textMutedOf(context));
    // Starts where the painted pill really ended, which is why paintPill returns its rectangle.
    const QRectF struckRect(pill.right() + 4, top, rect.right() - pill.right() - 4, firstHeight);
    CellMirror::drawText(p, struckRect, Qt::AlignLeft | Qt::AlignVCenter, struck);
    // The strike line is drawn by hand along the middle of the text. It is as long as the text but
    // stops at the block's edge when the text is wider than the room left.
    const double struckWidth = std::min(struckRect.width(), QFontMetricsF(small).horizontalAdvance(struck));
    p.drawLine(QPointF(struckRect.left(), struckRect.center().y()), QPointF(struckRect.left() + struckWidth, struckRect.center().y()));
    p.setFont(big);
    p.setPen(AppTheme::primaryGreenOf(context));
    CellMirror::drawText(p, QRectF(rect.left(), rect.bottom() - bigHeight, rect.width(), bigHeight), Qt::AlignLeft | Qt::AlignVCenter, lower);
    p.restore();
}

// Sits 6 px inside the right-hand corner, at the top or the bottom. The caller chooses the corner
// that its layout leaves free.
void paintQtyBadge(QPainter& p, const QRectF& card, double quantity, bool top, const QWidget* context)
{
    const QFont font = figuresFont(context, 13, QFont::Bold);
    const QString text = ProductGridDelegate::formatTileQtyBadge(quantity);
    const QSizeF size = pillSize(text, font, false);
    const QPointF at(card.right() - size.width() - 6, top ? card.top() + 6 : card.bottom() - size.height() - 6);
    paintPill(p, at, text, font, AppTheme::primaryGreenOf(context), Qt::white);
}

// Veils the finished card with 55 % of the background colour, so its content stays faintly
// readable, and centres the notice on it. It must come after the card's content and before the
// quantity badge, which stays unveiled.
void paint86Overlay(QPainter& p, const QRectF& card, const QWidget* context)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(AppTheme::backgroundOf(context), 0.55));
    p.drawRoundedRect(card, kCardRadius, kCardRadius);
    const QFont font = textFont(context, 12, QFont::Black);
    const QString text = QStringLiteral("ÉPUISÉ (86)");
    const QSizeF size = pillSize(text, font, true);
    paintPill(p, QPointF(card.center().x() - size.width() / 2, card.center().y() - size.height() / 2), text, font,
              QColor::fromRgba(ProductGridColors::statusRed), Qt::white, MaterialIcons::named(QStringLiteral("block")).text());
    p.restore();
}

// A feature marker of a product. The icon is drawn on picture cards only; cards without a picture
// show the text alone to save width.
struct Tag {
    QString text;
    QColor colour;
    QString icon;
};

// Builds the markers in reading order; a product can have several at once, or none. With overlay
// set, the colours are fixed shades that suit a picture, otherwise theme accents; LOT uses the
// same teal in both.
QList<Tag> featureTags(const Product& product, bool overlay, const QWidget* context)
{
    QList<Tag> tags;
    if (product.hasVariants)
        tags.append({QStringLiteral("VAR"), overlay ? QColor::fromRgba(ProductGridColors::tagBlue) : AppTheme::accentBlueOf(context),
                     MaterialIcons::named(QStringLiteral("checkroom")).text()});
    // A phone gets the marker even when its IMEI tracking flag is off.
    if (product.trackImei || product.isPhone())
        tags.append({QStringLiteral("IMEI"),
                     overlay ? QColor::fromRgba(ProductGridColors::tagAmber) : AppTheme::accentOrangeOf(context),
                     MaterialIcons::named(QStringLiteral("qr_code_scanner")).text()});
    if (product.trackLots)
        tags.append({QStringLiteral("LOT"), QColor::fromRgba(ProductGridColors::tagTeal),
                     MaterialIcons::named(QStringLiteral("event_available")).text()});
    return tags;
}

} // namespace

ProductGridDelegate::ProductGridDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

// The 5 px margin makes the gap between neighbouring cards and holds the focus ring. paintDish
// adds the same 5 px back to recover the cell, so both places must change together.
QRectF ProductGridDelegate::cardRect(const QRect& cell)
{
    return QRectF(cell).adjusted(5, 5, -5, -5);
}

// The single source of the button's place, for painting and for hit testing. A card of 176 px or
// more gets the 84 px button with its label, a narrower one the 36 px icon button.
QRectF ProductGridDelegate::optionsButtonRect(const QRect& cell, Qt::LayoutDirection direction)
{
    const QRectF card = cardRect(cell);
    const bool wide = card.width() >= 176;
    const double width = wide ? 84 : 36;
    const QRectF button(card.right() - kPad - width, card.bottom() - kPad - 32, width, 32);
    if (direction != Qt::RightToLeft)
        return button;
    // Reflects the button about the card's vertical centre line. For a cell from 0 to 200 the card
    // runs from 5 to 195 and the button from 101 to 185; mirrored, it runs from 15 to 99.
    return QRectF(card.left() + card.right() - button.right(), button.top(), button.width(), button.height());
}

QString ProductGridDelegate::formatTileQtyBadge(double quantity)
{
    if (quantity == std::round(quantity))
        return QString::number(qint64(std::round(quantity))) + QStringLiteral("×");
    return QString::number(quantity, 'f', 1) + QStringLiteral("×");
}

QString ProductGridDelegate::stockFigure(const Product& product)
{
    if (product.isService)
        return QStringLiteral("SRV");
    // Cuts toward zero instead of rounding, so 2.9 in stock reads 2 and the tile does not promise
    // a unit that is not there whole. A stock of 0.4 reads 0 although statusOf still calls it low.
    return QString::number(qint64(std::trunc(product.stockReel)));
}

// Services are answered first because their stock figure must not count: one with a stock of 0 is
// still inStock. The threshold itself belongs to low; with a threshold of 5, a stock of 0 is out,
// 5 is low and 5.5 is inStock.
ProductGridDelegate::Status ProductGridDelegate::statusOf(const Product& product, qint64 lowStockThreshold)
{
    if (product.isService)
        return Status::inStock;
    if (product.stockReel <= 0)
        return Status::out;
    if (product.stockReel <= double(lowStockThreshold))
        return Status::low;
    return Status::inStock;
}

QString ProductGridDelegate::priceBadge(const Product& product, double effectivePrice, bool isWholesale)
{
    const double catalogue = product.priceTtc;
    // Only a positive price that is lower than the catalogue price by more than the tolerance
    // earns a badge, so rounding noise does not. The negated form also sends a NaN price to the
    // empty result.
    if (!(effectivePrice > 0 && effectivePrice < catalogue - Money::kTolerance))
        return QString();
    // The wholesale badge needs the flag and a price that matches the product's wholesale price to
    // within 0.01. With a catalogue price of 10 and a wholesale price of 8, an effective 8 gives
    // GROS, while 7.5 gives HAPPY HOUR even in wholesale mode.
    if (isWholesale && product.priceWholesale > 0 && std::abs(effectivePrice - product.priceWholesale) < 0.01)
        return QStringLiteral("GROS");
    return QStringLiteral("HAPPY HOUR");
}

// The delegate has no size of its own and hands back the rectangle it was offered, so the cell
// size is decided outside it.
QSize ProductGridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return option.rect.size();
}

void ProductGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // An empty cell returns before the painter is saved or touched, so the view's background shows
    // through.
    const auto kind = ProductGridModel::CellKind(index.data(ProductGridModel::KindRole).toInt());
    if (kind == ProductGridModel::CellKind::empty)
        return;
    // The widget whose theme and font are used; the configured one wins over the view being
    // painted.
    const QWidget* context = _settings.themeContext ? _settings.themeContext : option.widget;
    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = cardRect(option.rect);
    // Under Arabic the card's layout mirrors: stock pill, tags, price and badges swap sides.
    const CellMirror mirror(p, card, option.direction == Qt::RightToLeft);
    if (kind == ProductGridModel::CellKind::backTile) {
        paintBackTile(p, card, context);
    } else {
        // The roles are read once here and passed down, so both card painters work from the same
        // values for the cell.
        const Product product = index.data(ProductGridModel::ProductRole).value<Product>();
        const double quantity = index.data(ProductGridModel::QuantityRole).toDouble();
        const double effective = index.data(ProductGridModel::EffectivePriceRole).toDouble();
        const bool wholesale = index.data(ProductGridModel::IsWholesaleRole).toBool();
        if (_settings.hospitality)
            paintDish(p, card, product, quantity, effective, wholesale, context);
        else
            paintRetail(p, card, product, quantity, effective, wholesale, context);
    }
    // Drawn last and 2 px outside the card. With its 2 px pen it reaches 3 px out, still within
    // the 5 px margin, so it is not cut off at the cell's edge.
    if (option.state & QStyle::State_HasFocus) {
        p.setPen(QPen(AppTheme::accentBlueOf(context), 2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(card.adjusted(-2, -2, 2, 2), kCardRadius + 2, kCardRadius + 2);
    }
    p.restore();
}

void ProductGridDelegate::paintRetail(QPainter& p, const QRectF& card, const Product& product, double quantity,
                                      double effective, bool wholesale, const QWidget* context) const
{
    const bool sold86 = product.is86;
    // Sold out wins over being in the cart: the border is red even when the quantity is above
    // zero.
    const QColor border = sold86 ? AppTheme::accentRedOf(context)
                                 : quantity > 0 ? AppTheme::primaryGreenOf(context) : AppTheme::borderOf(context);
    p.setPen(QPen(border, quantity > 0 || sold86 ? 2 : 1));
    p.setBrush(AppTheme::cardOf(context));
    p.drawRoundedRect(card, kCardRadius, kCardRadius);
    const Status status = statusOf(product, _settings.lowStockThreshold);
    // An image path that cannot be resolved becomes an empty string, and that alone selects the
    // layout without a picture.
    const QString picturePath = Product::resolveImagePath(product.imagePath).value_or(QString()).trimmed();
    const bool showRef = !product.ref.trimmed().isEmpty();

    if (!picturePath.isEmpty()) {
        // The picture takes the top three fifths, 1 px inside the card so that it does not cover
        // the border; the clip below rounds its corners to match.
        const QRectF upper(card.left() + 1, card.top() + 1, card.width() - 2, card.height() * 3 / 5);
        ProductImageSource& source = ProductImageSource::instance();
        const ProductImageSource::State state = source.state(picturePath);
        p.save();
        QPainterPath clip;
        clip.addRoundedRect(card.adjusted(1, 1, -1, -1), kCardRadius - 1, kCardRadius - 1);
        p.setClipPath(clip);
        // The picture goes through drawUpright so that the mirror moves its place without flipping
        // the image. The callback must draw into the rectangle it is given, not into upper.
        CellMirror::drawUpright(p, upper, [&](QPainter& q, const QRectF& at) {
            if (state == ProductImageSource::State::ready)
                ProductImageWidget::paintCover(q, at, source.pixmap(picturePath), 0);
            else if (state == ProductImageSource::State::loading)
                ProductImageWidget::paintLoading(q, at, 0, 0, context);
            else
                ProductImageWidget::paintFallback(q, at, 0, product.label, MaterialIcons::named(QStringLiteral("inventory_2")),
                                                  at.height(), context);
        });
        p.restore();
        // Stock pill, bottom-left of the picture.
        const QFont pillFont = figuresFont(context, 12, QFont::Bold);
        const QString figure = stockFigure(product);
        const QSizeF pill = pillSize(figure, pillFont, false);
        // The extra 12 px make room for the status dot. The dot covers 5 to 13 px from the left
        // edge and the figure starts at 16.
        const QRectF pillRect(upper.left() + 8, upper.bottom() - pill.height() - 8, pill.width() + 12, pill.height());
        p.setPen(Qt::NoPen);
        // A translucent black backing with white text and fixed status shades keeps the figure
        // legible over a picture of any colour, in any theme.
        p.setBrush(QColor(0, 0, 0, 150));
        p.drawRoundedRect(pillRect, pillRect.height() / 2, pillRect.height() / 2);
        p.setBrush(statusColour(status, true, context));
        p.drawEllipse(QPointF(pillRect.left() + 9, pillRect.center().y()), 4, 4);
        p.setFont(pillFont);
        p.setPen(Qt::white);
        CellMirror::drawText(p, pillRect.adjusted(16, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, figure);
        // Feature tags, top-left, clear of the quantity badge's corner.
        const QFont tagFont = textFont(context, 10, QFont::Black);
        double x = upper.left() + 8;
        double y = upper.top() + 8;
        // Keeps 44 px free on the right for the quantity badge, which sits in the top corner on
        // picture cards.
        const double limit = upper.right() - 44;
        for (const Tag& tag : featureTags(product, true, context)) {
            const QSizeF size = pillSize(tag.text, tagFont, true);
            // Wraps to a new row when the marker would cross the limit, except at the start of a
            // row, where wrapping again would gain nothing. With upper from 0 to 150 the limit is
            // 106: a 45 px marker ends at 53, and a 50 px one, starting at 57, would reach 107 and
            // moves down.
            if (x + size.width() > limit && x > upper.left() + 8) {
                x = upper.left() + 8;
                y += size.height() + 4;
            }
            x = paintPill(p, QPointF(x, y), tag.text, tagFont, tag.colour, Qt::white, tag.icon).right() + 4;
        }
        // Lower part: label, reference in auto-parts mode, price.
        const QRectF lower(card.left() + kPad, upper.bottom() + 6, card.width() - 2 * kPad, card.bottom() - upper.bottom() - 6 - kPad);
        // When the reference is shown the label is held to one line, so the reference takes the
        // place of its second line.
        const bool refLine = _settings.autoParts && showRef;
        double used = WrappedText::paint(p, lower, product.label, textFont(context, 13, QFont::Bold), AppTheme::textOf(context),
                                   refLine ? 1 : 2);
        if (refLine) {
            QFont mono = textFont(context, 11, QFont::Normal);
            mono.setFamily(QStringLiteral("DejaVu Sans Mono"));
            p.setFont(mono);
            p.setPen(AppTheme::accentBlueOf(context));
            CellMirror::drawText(p, QRectF(lower.left(), lower.top() + used, lower.width(), QFontMetricsF(mono).height()),
                       Qt::AlignLeft | Qt::AlignVCenter, QFontMetricsF(mono).elidedText(product.ref, Qt::ElideRight, lower.width()));
        }
        // The block gets the whole lower part but builds up from its bottom edge, so the label's
        // height does not move the price.
        paintPriceBlock(p, lower, product, effective, wholesale, AppTheme::textOf(context), 15, context);
    } else {
        const QRectF inner = card.adjusted(kPad, kPad, -kPad, -kPad);
        // Top row: category, inline tags, stock pill.
        const QFont pillFont = figuresFont(context, 11, QFont::Bold);
        const QString stockText = product.isService ? QStringLiteral("SRV") : QStringLiteral("Stk ") + stockFigure(product);
        const QSizeF stockSize = pillSize(stockText, pillFont, false);
        const QColor statusInk = statusColour(status, false, context);
        // The row fills from the right: stock pill first, then the markers, and the category takes
        // what is left.
        double right = inner.right() - stockSize.width();
        paintPill(p, QPointF(right, inner.top()), stockText, pillFont, withAlpha(statusInk, 0.14), statusInk);
        const QFont tagFont = textFont(context, 10, QFont::Bold);
        QList<Tag> tags = featureTags(product, false, context);
        // Placed from right to left, so the list is walked backwards to keep its reading order on
        // screen. When space runs out, the markers at the front of the list are the ones dropped.
        for (auto it = tags.crbegin(); it != tags.crend(); ++it) {
            const QSizeF size = pillSize(it->text, tagFont, false);
            // Stops while 20 px remain on the left; less the 4 px gap, the category keeps at least
            // 16 px beside the markers.
            if (right - size.width() - 4 < inner.left() + 20)
                break;
            right -= size.width() + 4;
            paintPill(p, QPointF(right, inner.top() + (stockSize.height() - size.height()) / 2), it->text, tagFont,
                      withAlpha(it->colour, 0.14), it->colour);
        }
        const QFont categoryFont = textFont(context, 11);
        p.setFont(categoryFont);
        p.setPen(AppTheme::textMutedOf(context));
        const QRectF categoryRect(inner.left(), inner.top(), right - inner.left() - 4, stockSize.height());
        CellMirror::drawText(p, categoryRect, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(categoryFont).elidedText(product.category, Qt::ElideRight, categoryRect.width()));
        // Label, reference, price.
        const double priceHeight = 40;
        // The label gets the height left after the stock row, a 6 px gap, the price and, if shown,
        // the reference. With an inner height of 150 and a pill of 18, that is 150 - 18 - 6 - 40 -
        // 16 = 70.
        const QRectF labelRect(inner.left(), inner.top() + stockSize.height() + 6, inner.width(),
                               inner.height() - stockSize.height() - 6 - priceHeight - (showRef ? 16 : 0));
        const double used = WrappedText::paint(p, labelRect, product.label, textFont(context, 14, QFont::Bold), AppTheme::textOf(context), 2);
        if (showRef) {
            QFont mono = textFont(context, 11, _settings.autoParts ? QFont::DemiBold : QFont::Normal);
            mono.setFamily(QStringLiteral("DejaVu Sans Mono"));
            p.setFont(mono);
            p.setPen(_settings.autoParts ? AppTheme::accentBlueOf(context) : AppTheme::textMutedOf(context));
            CellMirror::drawText(p, QRectF(inner.left(), labelRect.top() + used + 2, inner.width(), 16), Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetricsF(mono).elidedText(product.ref, Qt::ElideRight, inner.width()));
        }
        // Without a picture the quantity badge sits in the bottom corner, on the price's row, so
        // the price gives up 44 px to it.
        const double badgeRoom = quantity > 0 ? 44 : 0;
        paintPriceBlock(p, QRectF(inner.left(), inner.bottom() - priceHeight, inner.width() - badgeRoom, priceHeight), product,
                        effective, wholesale, AppTheme::textOf(context), 15, context);
    }
    if (sold86)
        paint86Overlay(p, card, context);
    // Drawn after the overlay, so the quantity in the cart stays clear on a sold-out card.
    if (quantity > 0)
        paintQtyBadge(p, card, quantity, !picturePath.isEmpty(), context);
}

void ProductGridDelegate::paintDish(QPainter& p, const QRectF& card, const Product& product, double quantity,
                                    double effective, bool wholesale, const QWidget* context) const
{
    const bool sold86 = product.is86;
    // The colour callback is optional; without one the fixed blue stands in.
    const QColor categoryColour = _settings.categoryColor ? _settings.categoryColor(product.category)
                                                          : QColor::fromRgba(ProductGridColors::tagBlue);
    const QColor border = sold86 ? AppTheme::accentRedOf(context)
                                 : quantity > 0 ? AppTheme::primaryGreenOf(context) : AppTheme::borderOf(context);
    p.setPen(QPen(border, quantity > 0 || sold86 ? 2 : 1));
    p.setBrush(AppTheme::cardOf(context));
    p.drawRoundedRect(card, kCardRadius, kCardRadius);
    // The same bounds as statusOf, kept as two flags because a dish shows a stock badge only when
    // it is out or low. A change to the rule has to be made in both places.
    const bool out = !product.isService && product.stockReel <= 0;
    const bool low = !product.isService && product.stockReel > 0 && product.stockReel <= double(_settings.lowStockThreshold);
    const QString picturePath = Product::resolveImagePath(product.imagePath).value_or(QString()).trimmed();
    const QFont badgeFont = figuresFont(context, 11, QFont::Bold);
    const QString stockBadge = out ? QStringLiteral("Épuisé") : QStringLiteral("Reste ") + stockFigure(product);
    const QColor stockFill = QColor::fromRgba(out ? ProductGridColors::statusRed : ProductGridColors::statusOrange);
    QRectF textArea;
    // The clip lets the square-cornered strip and picture follow the card's rounded corners. It is
    // lifted before the label, price and button are drawn.
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(card.adjusted(1, 1, -1, -1), kCardRadius - 1, kCardRadius - 1);
    p.setClipPath(clip);
    if (!picturePath.isEmpty()) {
        const QRectF upper(card.left(), card.top(), card.width(), card.height() * 9 / 20);
        ProductImageSource& source = ProductImageSource::instance();
        const ProductImageSource::State state = source.state(picturePath);
        CellMirror::drawUpright(p, upper, [&](QPainter& q, const QRectF& at) {
            // Unlike the retail card there is no separate loading picture: until the image is
            // ready, and also if it fails, the dish shows its category artwork.
            if (state == ProductImageSource::State::ready)
                ProductImageWidget::paintCover(q, at, source.pixmap(picturePath), 0);
            else
                ProductImageWidget::paintFallback(q, at, 0, product.label,
                                                  HospitalityCulinaryArt::iconForCategory(product.category.isEmpty() ? product.label : product.category,
                                                                                          &AppTheme::categoryIconFor),
                                                  at.height(), context);
        });
        // Filled after the picture, so the category strip lies on top of it.
        p.fillRect(QRectF(upper.left(), upper.top(), upper.width(), 4), categoryColour);
        // Left out on a sold-out dish, whose overlay already carries its own notice.
        if (!sold86 && (out || low))
            paintPill(p, QPointF(upper.left() + 8, upper.top() + 10), stockBadge, badgeFont, stockFill, Qt::white);
        textArea = QRectF(card.left() + kPad, upper.bottom() + 6, card.width() - 2 * kPad, card.bottom() - upper.bottom() - 6 - kPad);
    } else {
        p.fillRect(QRectF(card.left(), card.top(), card.width(), 5), categoryColour);
        // The icon is looked up by category, or by the product's label when the category is empty.
        const IconGlyph icon = HospitalityCulinaryArt::iconForCategory(product.category.isEmpty() ? product.label : product.category,
                                                                       &AppTheme::categoryIconFor);
        // A large, very faint watermark scaled to the card's shorter side. It is drawn before the
        // label, so text that overlaps it stays readable.
        p.setFont(iconFont(std::min(card.width(), card.height()) * 0.45));
        p.setPen(withAlpha(categoryColour, 0.12));
        CellMirror::drawText(p, QRectF(card.right() - card.width() * 0.55, card.top() + 8, card.width() * 0.5, card.height() * 0.5),
                   Qt::AlignRight | Qt::AlignTop, icon.text());
        // The extra 5 px at the top clear the category strip.
        textArea = card.adjusted(kPad, kPad + 5, -kPad, -kPad);
    }
    p.restore();
    const double used = WrappedText::paint(p, textArea, product.label, textFont(context, 14, QFont::Bold), AppTheme::textOf(context), 2);
    // With no picture to sit on, the stock badge goes 4 px below the last line of the label, using
    // the height that the label painter returned.
    if (picturePath.isEmpty() && !sold86 && (out || low))
        paintPill(p, QPointF(textArea.left(), textArea.top() + used + 4), stockBadge, badgeFont, stockFill, Qt::white);
    // Price and options button.
    const QRect cell = card.adjusted(-5, -5, 5, 5).toRect();
    const QRectF button = optionsButtonRect(cell);
    // With no callback, or an invalid colour from it, the button is drawn in neutral theme
    // colours; a valid accent tints its border, fill and text.
    const QColor accent = _settings.optionsAccent ? _settings.optionsAccent(product) : QColor();
    const QColor ink = accent.isValid() ? accent : AppTheme::textMutedOf(context);
    p.setPen(QPen(accent.isValid() ? withAlpha(accent, 0.5) : AppTheme::borderOf(context), 1));
    p.setBrush(accent.isValid() ? withAlpha(accent, 0.12) : AppTheme::panelRecessedOf(context));
    p.drawRoundedRect(button, 8, 8);
    p.setPen(ink);
    // The button is either 84 or 36 px wide, so 40 tells the two forms apart without repeating the
    // card-width test.
    const bool wide = button.width() > 40;
    p.setFont(iconFont(18));
    const QString tune = MaterialIcons::named(QStringLiteral("tune")).text();
    if (wide) {
        CellMirror::drawText(p, QRectF(button.left() + 6, button.top(), 20, button.height()), Qt::AlignCenter, tune);
        p.setFont(textFont(context, 12, QFont::Bold));
        CellMirror::drawText(p, button.adjusted(28, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Options"));
    } else {
        CellMirror::drawText(p, button, Qt::AlignCenter, tune);
    }
    // The price ends 6 px before the button and shares its bottom edge. Starting 10 px above the
    // button gives a block 42 px high, for the two rows of a reduced price.
    paintPriceBlock(p, QRectF(textArea.left(), button.top() - 10, button.left() - textArea.left() - 6, button.height() + 10),
                    product, effective, wholesale, AppTheme::textOf(context), 15, context);
    if (sold86)
        paint86Overlay(p, card, context);
    // Fixed to the top corner, since the options button holds the bottom one.
    if (quantity > 0)
        paintQtyBadge(p, card, quantity, true, context);
}

// The tile that leads back: strip, arrow box, title and subtitle. It uses no product data, so it
// looks the same in retail and hospitality mode.
void ProductGridDelegate::paintBackTile(QPainter& p, const QRectF& card, const QWidget* context) const
{
    p.setPen(QPen(AppTheme::borderOf(context), 1));
    p.setBrush(AppTheme::cardOf(context));
    p.drawRoundedRect(card, kCardRadius, kCardRadius);
    const QColor blue = AppTheme::accentBlueOf(context);
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(card, kCardRadius, kCardRadius);
    p.setClipPath(clip);
    p.fillRect(QRectF(card.left(), card.top(), card.width(), 4), blue);
    p.restore();
    const QRectF box(card.left() + kPad, card.top() + kPad + 8, 44, 44);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(blue, 0.14));
    p.drawRoundedRect(box, 10, 10);
    p.setFont(iconFont(24));
    p.setPen(blue);
    // An arrow means a direction, so its glyph name goes through CellMirror::directional, unlike
    // the other icons here.
    CellMirror::drawText(p, box, Qt::AlignCenter, MaterialIcons::named(CellMirror::directional(QStringLiteral("arrow_back"))).text());
    const QRectF text(card.left() + kPad, card.bottom() - kPad - 40, card.width() - 2 * kPad, 40);
    p.setFont(textFont(context, 15, QFont::Bold));
    p.setPen(AppTheme::textOf(context));
    CellMirror::drawText(p, QRectF(text.left(), text.top(), text.width(), 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Retour"));
    const QFont small = textFont(context, 12);
    p.setFont(small);
    p.setPen(AppTheme::textMutedOf(context));
    // The subtitle comes from the settings and can be of any length, so it is elided to one line.
    CellMirror::drawText(p, QRectF(text.left(), text.top() + 20, text.width(), 20), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(small).elidedText(_settings.backSubtitle, Qt::ElideRight, text.width()));
}

QString ProductGridDelegate::optionsToolTip(bool articleSpecific)
{
    return articleSpecific ? QStringLiteral("Options spécifiques à cet article, cuisson & suppléments")
                           : QStringLiteral("Options, cuisson & suppléments");
}

bool ProductGridDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // Only a tooltip request over a product cell in hospitality mode is handled here, as only dish
    // cards have the button; the rest goes to the base class.
    if (event->type() != QEvent::ToolTip || !_settings.hospitality
        || ProductGridModel::CellKind(index.data(ProductGridModel::KindRole).toInt()) != ProductGridModel::CellKind::product)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // The event's position is in the view's own coordinates, not the mirrored ones, hence the
    // direction. Elsewhere on the card an open tooltip is closed, and returning true keeps the
    // base class from showing one of its own.
    if (!optionsButtonRect(option.rect, option.direction).contains(event->pos())) {
        QToolTip::hideText();
        return true;
    }
    const Product product = index.data(ProductGridModel::ProductRole).value<Product>();
    // An unset callback counts as not specific, which gives the general wording.
    const bool specific = _settings.articleSpecificOptions && _settings.articleSpecificOptions(product);
    QToolTip::showText(event->globalPos(), optionsToolTip(specific), view);
    return true;
}
