/*
 * Draws a stock movement as a card, from the texts and colours that the model computes. Every
 * rectangle is worked out as if the row ran left to right, and `shown` then gives its real place.
 * The end part is measured first, since its width decides how much room the badge, label,
 * reference and details get. The model and the theme widget are only referred to, so both must
 * outlive the delegate.
 */
#include "views/management/stock_movements_delegate.h"

#include <algorithm>

#include <QPainter>

#include "config/app_theme.h"
#include "views/management/management_card_painter.h"
#include "views/management/stock_movements_model.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;
using ManagementCardPainter::shown;

namespace {

constexpr int kPad = 14;
constexpr int kGap = 4;

} // namespace

StockMovementsDelegate::StockMovementsDelegate(const StockMovementsModel& model, const QWidget* theme, QObject* parent)
    : QStyledItemDelegate(parent)
    , _model(model)
    , _theme(theme)
{
}

// The height is the same for every row, so no movement has to be read to lay out the list.
QSize StockMovementsDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {option.rect.width(), kRowHeight};
}

void StockMovementsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The row number is looked up in `_model`, not through the index. The view must therefore show
    // that model directly: a sorting proxy between them would paint the wrong movements.
    if (!index.isValid() || index.row() >= _model.rowCount())
        return;
    const StockMovementRow& row = _model.rowAt(index.row());
    QPainter& p = *painter;
    // Paired with the `restore` at the end; a return added in between would leak the pen, font and
    // direction into the next row.
    p.save();
    const QRect card = ManagementCardPainter::paintCard(&p, option, _theme, kGap);
    // The texts are French and the figures signed: each is shaped left to right, and only the
    // places are mirrored in a right-to-left row.
    p.setLayoutDirection(Qt::LeftToRight);
    const bool rtl = option.direction == Qt::RightToLeft;
    // With the painter set left to right, Qt no longer swaps left and right alignment, so the swap
    // is made here.
    const Qt::Alignment leading = rtl ? Qt::AlignRight : Qt::AlignLeft;
    const Qt::Alignment trailing = rtl ? Qt::AlignLeft : Qt::AlignRight;
    const QFont base = _theme ? _theme->font() : option.font;

    // End part: amount and the stock box on top, the cost under them.
    const bool in = StockMovementsModel::isIn(row);
    const QColor sign = in ? AppTheme::primaryGreenOf(_theme) : AppTheme::accentRedOf(_theme);
    const QFont amountFont = figuresFont(base, 19, true);
    const QFont boxFont = figuresFont(base, 12, true);
    const QFont costFont = figuresFont(base, 12, false);
    const QString amount = StockMovementsModel::amountText(row);
    const QString stock = StockMovementsModel::stockText(row);
    const QString cost = StockMovementsModel::costText(row);
    const int amountWidth = QFontMetrics(amountFont).horizontalAdvance(amount) + 4;
    const int boxWidth = QFontMetrics(boxFont).horizontalAdvance(stock) + 16;
    // The wider of the two lines wins: an amount of 50 and a box of 70 need 50 + 8 + 70 = 128,
    // which beats a cost line of 120.
    const int endWidth = std::max(amountWidth + 8 + boxWidth, QFontMetrics(costFont).horizontalAdvance(cost) + 4);
    const int endLeft = card.right() - kPad - endWidth;
    const int top = card.top() + 12;

    const QRect boxRect(card.right() - kPad - boxWidth, top + 2, boxWidth, 24);
    p.setPen(QPen(AppTheme::borderOf(_theme), 1));
    p.setBrush(AppTheme::panelRecessedOf(_theme));
    // The half-pixel inset keeps the one-pixel border sharp and inside the box.
    p.drawRoundedRect(QRectF(shown(option, boxRect)).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    p.setFont(boxFont);
    p.setPen(AppTheme::textMutedOf(_theme));
    p.drawText(shown(option, boxRect), Qt::AlignCenter, stock);
    p.setFont(amountFont);
    p.setPen(sign);
    p.drawText(shown(option, QRect(boxRect.left() - 8 - amountWidth, top, amountWidth, 28)), trailing | Qt::AlignVCenter, amount);
    p.setFont(costFont);
    p.setPen(AppTheme::textMutedOf(_theme));
    p.drawText(shown(option, QRect(endLeft, top + 32, endWidth, 20)), trailing | Qt::AlignVCenter, cost);

    // Start part: badge, label, reference; the details line under them.
    const int left = card.left() + kPad;
    // With `endLeft` at 300 and `left` at 14 the room is 270. On a very narrow card the floor of
    // 60 wins, and the start part may then run into the end part.
    const int room = std::max(60, endLeft - 16 - left);
    const QString badge = StockMovementsModel::badgeText(row);
    const QFont chip = ManagementCardPainter::chipFont(base);
    // A long badge stops at half the room, so the label keeps a share.
    const int badgeWidth = std::min(room / 2, ManagementCardPainter::chipWidth(badge, base, 16));
    const QRect badgeRect(left, top + 4, badgeWidth, 20);
    ManagementCardPainter::drawChip(p, shown(option, badgeRect), QFontMetrics(chip).elidedText(badge, Qt::ElideRight, badgeWidth - 8),
                                    StockMovementsModel::typeColour(row, _theme), chip);
    const QFont labelFont = figuresFont(base, 15, true);
    const QFont refFont = figuresFont(base, 12, true);
    const QString ref = StockMovementsModel::refText(row);
    // Zero stands for no reference, and then its gap is not reserved either.
    const int refWidth = ref.isEmpty() ? 0 : std::min(room / 3, QFontMetrics(refFont).horizontalAdvance(ref) + 4);
    const int labelLeft = badgeRect.right() + 10;
    // What remains after badge and reference. With a room of 270, a badge of 80 and a reference of
    // 60, the label starts 89 after `left`, because `right()` is one less than left plus width,
    // and gets 270 - 89 - 70 = 111.
    const int labelRoom = std::max(20, left + room - labelLeft - (refWidth ? refWidth + 10 : 0));
    const QString label = QFontMetrics(labelFont).elidedText(StockMovementsModel::labelText(row), Qt::ElideRight, labelRoom);
    // Measured on the shortened text, so the reference follows the visible end of the label and
    // not the end of its room.
    const int labelWidth = QFontMetrics(labelFont).horizontalAdvance(label) + 2;
    p.setFont(labelFont);
    p.setPen(AppTheme::textOf(_theme));
    p.drawText(shown(option, QRect(labelLeft, top, labelWidth, 28)), leading | Qt::AlignVCenter, label);
    if (refWidth) {
        p.setFont(refFont);
        p.setPen(AppTheme::accentBlueOf(_theme));
        p.drawText(shown(option, QRect(labelLeft + labelWidth + 10, top, refWidth, 28)), leading | Qt::AlignVCenter,
                   QFontMetrics(refFont).elidedText(ref, Qt::ElideRight, refWidth));
    }
    const QFont detailFont = figuresFont(base, 12, false);
    p.setFont(detailFont);
    p.setPen(AppTheme::textMutedOf(_theme));
    p.drawText(shown(option, QRect(left, top + 32, room, 20)), leading | Qt::AlignVCenter,
               QFontMetrics(detailFont).elidedText(StockMovementsModel::detailText(row), Qt::ElideRight, room));
    p.restore();
}
