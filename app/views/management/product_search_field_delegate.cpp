/*
 * Paints one suggestion row: picture, label and detail on the leading side, stock badge and price
 * on the trailing side. The product and its chosen mark come from the model by row number, and
 * colours and base font from the theme widget. Text and badge colour are worked out by small
 * static helpers, which paint() then lays out. Positions are computed left to right and passed
 * through ManagementCardPainter::shown, while text alignment is picked by hand from the option's
 * direction.
 */
#include "views/management/product_search_field_delegate.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "config/app_theme.h"
#include "utils/material_icons.h"
#include "views/management/management_card_painter.h"
#include "views/management/product_search_field_model.h"
#include "views/management/stock_dialog_rules.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/product_image_widget.h"
#include "views/widgets/product_image_widget_source.h"

using namespace CartViews;

namespace {

constexpr int kPicture = 38;
constexpr int kPad = 10;

} // namespace

// Model and theme are kept without ownership and must outlive the delegate's painting.
ProductSearchFieldDelegate::ProductSearchFieldDelegate(const ProductSearchFieldModel& model, const QWidget* theme, QObject* parent)
    : QStyledItemDelegate(parent)
    , _model(model)
    , _theme(theme)
    , _accent(AppTheme::accentBlueOf(theme))
{
}

// Only the value 1 marks a service; any other value gets a stock figure.
QString ProductSearchFieldDelegate::badgeText(const Product& product)
{
    if (product.isService == 1)
        return QStringLiteral("Sans stock");
    return QStringLiteral("Stock: ") + StockDialogRules::wholeStock(product.stockReel);
}

QColor ProductSearchFieldDelegate::badgeColour(const Product& product, const QWidget* theme)
{
    if (product.isService == 1)
        return AppTheme::accentBlueOf(theme);
    // Judged on whole units: 0.7 truncates to 0 and is red, 1.2 truncates to 1 and is green, and
    // negative stock is red.
    return std::trunc(product.stockReel) > 0 ? AppTheme::primaryGreenOf(theme) : AppTheme::accentRedOf(theme);
}

// A missing barcode and an empty one are treated alike, leaving no dangling separator. Ref "VM6"
// with barcode "123" gives "Réf: VM6 • 123".
QString ProductSearchFieldDelegate::detailText(const Product& product)
{
    QString text = QStringLiteral("Réf: ") + product.ref;
    const QString barcode = product.barcode.value_or(QString());
    if (!barcode.isEmpty())
        text += QStringLiteral(" • ") + barcode;
    return text;
}

QSize ProductSearchFieldDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The search field multiplies kRowHeight by the row count to size its panel, so the height
    // must not vary by row.
    return {option.rect.width(), kRowHeight};
}

void ProductSearchFieldDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Skips a row the model no longer has, since productAt is about to be called with it.
    if (!index.isValid() || index.row() >= _model.rowCount())
        return;
    const Product& product = _model.productAt(index.row());
    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // French texts and signed figures shaped left to right; only their places are mirrored.
    p.setLayoutDirection(Qt::LeftToRight);
    const QRect row = option.rect;
    // This is the chosen product, not the view's current row. Its tint wins over the hover tint.
    if (_model.isSelectedRow(index.row()))
        p.fillRect(row, withAlpha(_accent, 0.12));
    else if (option.state & QStyle::State_MouseOver)
        p.fillRect(row, withAlpha(AppTheme::textOf(_theme), 0.04));
    // The ring marks the keyboard's current row, and a merely selected row gets it only while the
    // list has focus.
    if ((option.state & QStyle::State_HasFocus) || ((option.state & QStyle::State_Selected) && option.widget && option.widget->hasFocus())) {
        p.setPen(QPen(_accent, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(row).adjusted(2, 2, -2, -2), 6, 6);
    }
    // Divider under every row but the last.
    if (index.row() < _model.rowCount() - 1) {
        p.setPen(QPen(AppTheme::borderSubtleOf(_theme), 1));
        p.drawLine(row.left() + kPad, row.bottom(), row.right() - kPad, row.bottom());
    }

    const QRect pictureRect = ManagementCardPainter::shown(option, QRect(row.left() + kPad, row.top() + (row.height() - kPicture) / 2, kPicture, kPicture));
    const QString path = Product::resolveImagePath(product.imagePath).value_or(QString()).trimmed();
    // A blank path goes straight to `none` without asking the image source. Every state but
    // `ready` is drawn as the fallback.
    const ProductImageSource::State state = path.isEmpty() ? ProductImageSource::State::none : ProductImageSource::instance().state(path);
    {
        // The inner save and restore confine the rounded clip to the picture; without them the
        // texts below would be cut away.
        p.save();
        QPainterPath clip;
        clip.addRoundedRect(pictureRect, 8, 8);
        p.setClipPath(clip);
        if (state == ProductImageSource::State::ready)
            ProductImageWidget::paintCover(p, pictureRect, ProductImageSource::instance().pixmap(path), 8);
        else
            ProductImageWidget::paintFallback(p, pictureRect, 8, product.label, MaterialIcons::named(QStringLiteral("inventory_2")), kPicture,
                                              _theme);
        p.restore();
    }

    const QFont base = _theme ? _theme->font() : QFont();
    const QFont badgeFont = figuresFont(base, 12, true);
    const QFont priceFont = figuresFont(base, 12, false);
    const QString badge = badgeText(product);
    const QString price = AppTheme::formatCurrency(product.priceTtc);
    const int badgeWidth = QFontMetrics(badgeFont).horizontalAdvance(badge) + 16;
    // Badge and price share one column as wide as the wider of them, so label and detail are
    // elided at the same place.
    const int endWidth = std::max(badgeWidth, QFontMetrics(priceFont).horizontalAdvance(price));
    const int textLeft = row.left() + kPad + kPicture + 10;
    // For a row 400 wide from 0, right() is 399; with endWidth 90 and textLeft 58 this gives 399 -
    // 10 - 90 - 12 - 58 = 229. In very narrow rows the floor of 40 keeps the width positive.
    const int textWidth = std::max(40, row.right() - kPad - endWidth - 12 - textLeft);

    const QFont labelFont = figuresFont(base, 14, true);
    const QFont detailFont = figuresFont(base, 12, false);
    // The painter is fixed to left to right above, so it will not swap the alignment itself.
    const Qt::Alignment start = option.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    p.setFont(labelFont);
    p.setPen(AppTheme::textOf(_theme));
    const QRect labelRect = ManagementCardPainter::shown(option, QRect(textLeft, row.top() + 8, textWidth, 20));
    p.drawText(labelRect, start | Qt::AlignVCenter, QFontMetrics(labelFont).elidedText(product.label, Qt::ElideRight, textWidth));
    p.setFont(detailFont);
    p.setPen(AppTheme::textMutedOf(_theme));
    const QRect detailRect = ManagementCardPainter::shown(option, QRect(textLeft, row.top() + 29, textWidth, 18));
    p.drawText(detailRect, start | Qt::AlignVCenter, QFontMetrics(detailFont).elidedText(detailText(product), Qt::ElideRight, textWidth));

    const QColor colour = badgeColour(product, _theme);
    const QRect badgeRect = ManagementCardPainter::shown(option, QRect(row.right() - kPad - badgeWidth, row.top() + 7, badgeWidth, 20));
    p.setPen(QPen(withAlpha(colour, 0.45), 1));
    p.setBrush(withAlpha(colour, 0.14));
    // The half-pixel inset centres the 1-wide border on whole pixels, keeping it crisp under
    // antialiasing.
    p.drawRoundedRect(QRectF(badgeRect).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    p.setFont(badgeFont);
    p.setPen(colour);
    p.drawText(badgeRect, Qt::AlignCenter, badge);
    p.setFont(priceFont);
    p.setPen(AppTheme::textOf(_theme));
    // Uses the full column width, so the price lines up with the badge's outer edge whichever of
    // the two is wider.
    const QRect priceRect = ManagementCardPainter::shown(option, QRect(row.right() - kPad - endWidth, row.top() + 30, endWidth, 18));
    p.drawText(priceRect, (option.direction == Qt::RightToLeft ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, price);
    p.restore();
}
