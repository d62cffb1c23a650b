/*
 * Shows cart lines as painted cards in a list and turns taps and keys on them into requests. The
 * delegate measures a line's text, then partsFor turns that height and the cell into rectangles.
 * Painting, tooltips and hit tests share those rectangles, so a control answers where it is drawn.
 * The view does not alter quantities or remove rows itself: it emits the row and the wish, and the
 * display changes when setLines brings a new list.
 */
#include "views/kiosk/kiosk_cart_review_lines.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

#include "config/app_theme.h"
#include "views/auth/left_to_right_text.h"
#include "views/kiosk/kiosk_product_card_paint.h"
#include "views/kiosk/kiosk_touch_list.h"
#include "views/kiosk/widgets/kiosk_brand_paint.h"
#include "views/widgets/cart_panel_support.h"

namespace Paint = KioskProductCardPaint;

namespace {

// The gap belongs to the cell: sizeHint adds it to the height and partsFor takes it off the card's
// bottom.
constexpr double kGap = 14;
constexpr double kPad = 14;
constexpr double kChipHeight = 26;
const QString kRemoveTip = QStringLiteral("Retirer du panier");

// Swaps the distance from the left edge for the same distance from the right. In an outer box from
// 0 to 400, a part from 14 to 86 moves to 314 to 386.
QRectF mirrored(Qt::LayoutDirection direction, const QRectF& outer, const QRectF& inner)
{
    if (direction != Qt::RightToLeft)
        return inner;
    return QRectF(outer.left() + (outer.right() - inner.right()), inner.top(), inner.width(), inner.height());
}

// Cuts the fraction instead of rounding, so 2.75 reads "2".
QString quantityText(double quantity)
{
    return QString::number(qint64(std::trunc(quantity)));
}

QFont labelFont() { return Paint::font(16, true); }
QFont chipFont() { return Paint::font(12, true); }
QFont noteFont()
{
    QFont f = Paint::font(13);
    f.setItalic(true);
    return f;
}

// Padding, icon, gap, name and padding again. A name 60 wide gives a chip of 101, and paint takes
// 31 and 10 off it to get the 60 back, so these numbers must change together.
double chipWidth(const QString& name)
{
    return 10 + 16 + 5 + QFontMetricsF(chipFont()).horizontalAdvance(name) + 10;
}

} // namespace

// A full reset makes views forget their current row, and it ends the life of pointers handed out
// by lineAt.
void KioskCartLinesModel::setLines(const QList<CartItem>& lines)
{
    beginResetModel();
    _lines = lines;
    endResetModel();
}

// Returns a pointer into the stored list, valid until the next setLines, or null for an invalid or
// outdated index. Callers test for null instead of checking the row themselves.
const CartItem* KioskCartLinesModel::lineAt(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= _lines.size())
        return nullptr;
    return &_lines[index.row()];
}

int KioskCartLinesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_lines.size());
}

QVariant KioskCartLinesModel::data(const QModelIndex& index, int role) const
{
    const CartItem* line = lineAt(index);
    if (!line)
        return {};
    if (role == Qt::DisplayRole)
        return line->product.label;
    if (role == Qt::AccessibleTextRole)
        return quantityText(line->quantity) + QStringLiteral(" × ") + line->product.label + QStringLiteral(", ")
            + AppTheme::formatCurrency(line->unitPriceDiscountedTtc() * line->quantity);
    return {};
}

// Gives the width left once the fixed parts are taken off. A wide cell of 900 leaves 466; a
// compact one of 400 leaves 288, because its controls sit on a second row. The floor of 80 keeps
// the wrapping width positive in very narrow cells.
double KioskCartLineDelegate::textWidthFor(double cellWidth) const
{
    const double picture = _look.compact ? 72 : 82;
    if (_look.compact)
        return qMax(80.0, cellWidth - 2 * kPad - picture - 12);
    // picture, text, stepper (132), total (108), remove (44), with the gaps between them
    return qMax(80.0, cellWidth - 2 * kPad - picture - 12 - 12 - 132 - 10 - 108 - 6 - 44);
}

// Adds up label, chips and note exactly as paint stacks them. A change to spacing or fonts in one
// must be made in the other, or the text outgrows its card.
double KioskCartLineDelegate::textHeight(const CartItem& line, double width) const
{
    const QFontMetricsF lm(labelFont());
    // The height of 1000 only gives the wrapped text room to be measured; the result is capped at
    // two lines.
    double h = qMin(lm.boundingRect(QRectF(0, 0, width, 1000), Qt::TextWordWrap, line.product.label).height(),
                    lm.lineSpacing() * 2);
    if (!line.selectedModifiers.isEmpty()) {
        double x = 0;
        int rows = 1;
        for (const ProductModifier& m : line.selectedModifiers) {
            const double w = qMin(width, chipWidth(m.name));
            // In a width of 288, chips of 100, 120 and 90 take two rows: the third would end at
            // 322. That adds 6 + 52 + 6 = 64. Testing x first stops a chip as wide as the column
            // from leaving an empty row above it.
            if (x > 0 && x + w > width) {
                ++rows;
                x = 0;
            }
            x += w + 6;
        }
        h += 6 + rows * kChipHeight + (rows - 1) * 6;
    }
    if (line.note && !line.note->trimmed().isEmpty())
        h += 4 + QFontMetricsF(noteFont()).height();
    return h;
}

// Places everything as for left to right and mirrors it inside the card at the end, so the
// arithmetic exists once. The text height must come from textHeight at the width textWidthFor
// gives for this same cell.
KioskCartLineDelegate::Parts KioskCartLineDelegate::partsFor(const QRect& cell, double textH, Qt::LayoutDirection direction) const
{
    Parts p;
    p.card = QRectF(cell.left(), cell.top(), cell.width(), cell.height() - kGap);
    const QRectF c = p.card;
    const QSizeF picture = _look.compact ? QSizeF(72, 56) : QSizeF(82, 62);
    const QSizeF stepper(132, 48);
    if (_look.compact) {
        // The first row is as high as the taller of picture and text, with the other centred on
        // it. With text 80 high the picture moves down by 12, the controls start at 106 and end at
        // 154, and 14 of padding completes a card of 168.
        const double row1 = qMax(picture.height(), textH);
        p.picture = QRectF(QPointF(c.left() + kPad, c.top() + kPad + (row1 - picture.height()) / 2), picture);
        p.text = QRectF(p.picture.right() + 12, c.top() + kPad + (row1 - textH) / 2, textWidthFor(cell.width()), textH);
        const double y = c.top() + kPad + row1 + 12;
        p.stepper = QRectF(QPointF(c.left() + kPad, y), stepper);
        p.remove = QRectF(c.right() - kPad - 44, y + 2, 44, 44);
        p.total = QRectF(p.remove.left() - 6 - 108, y, 108, 48);
    } else {
        const double centre = c.center().y();
        p.picture = QRectF(QPointF(c.left() + kPad, centre - picture.height() / 2), picture);
        // Built inwards from the right edge. On a card 900 wide, remove starts at 842, total at
        // 728 and stepper at 586; the text runs from 108 to 574, which leaves the 12 that
        // textWidthFor sets aside.
        p.remove = QRectF(c.right() - kPad - 44, centre - 22, 44, 44);
        p.total = QRectF(p.remove.left() - 6 - 108, centre - 24, 108, 48);
        p.stepper = QRectF(QPointF(p.total.left() - 10 - stepper.width(), centre - 24), stepper);
        p.text = QRectF(p.picture.right() + 12, centre - textH / 2, textWidthFor(cell.width()), textH);
    }
    // Inside the 132 wide stepper, minus covers 2 to 46 and plus 86 to 130, with 40 between them
    // for the number.
    p.minus = QRectF(p.stepper.left() + 2, p.stepper.top() + 2, 44, 44);
    p.plus = QRectF(p.stepper.right() - 46, p.stepper.top() + 2, 44, 44);
    for (QRectF* r : { &p.picture, &p.text, &p.stepper, &p.minus, &p.plus, &p.total, &p.remove })
        *r = mirrored(direction, c, *r);
    return p;
}

// Must agree with partsFor on paddings and gaps. With text 80 high a wide row is 80 + 28 + 14 =
// 122, and a compact one 80 + 12 + 48 + 28 + 14 = 182. A width of 600 stands in when the option
// carries no widget.
QSize KioskCartLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const KioskCartLinesModel*>(index.model());
    const CartItem* line = model ? model->lineAt(index) : nullptr;
    const int width = option.widget ? option.widget->width() : 600;
    if (!line)
        return { width, 100 };
    const double textH = textHeight(*line, textWidthFor(width));
    const double picture = _look.compact ? 56 : 62;
    double inner = std::max({ picture, textH, 48.0 });
    if (_look.compact)
        inner = qMax(picture, textH) + 12 + 48;
    return { width, int(std::ceil(inner + 2 * kPad + kGap)) };
}

// Works out the layout afresh from the cell, so it needs the same direction the card was painted
// with. The picture, text, number and total all count as none.
KioskCartLineDelegate::Zone KioskCartLineDelegate::zoneAt(const QRect& cell, const CartItem& line, const QPoint& position,
                                                          Qt::LayoutDirection direction) const
{
    const Parts parts = partsFor(cell, textHeight(line, textWidthFor(cell.width())), direction);
    if (parts.minus.contains(position))
        return Zone::minus;
    if (parts.plus.contains(position))
        return Zone::plus;
    if (parts.remove.contains(position))
        return Zone::remove;
    return Zone::none;
}

bool KioskCartLineDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                      const QModelIndex& index)
{
    const auto* model = qobject_cast<const KioskCartLinesModel*>(index.model());
    const CartItem* line = model ? model->lineAt(index) : nullptr;
    if (event && line && event->type() == QEvent::ToolTip
        && zoneAt(option.rect, *line, event->pos(), option.direction) == Zone::remove) {
        QToolTip::showText(event->globalPos(), kRemoveTip, view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

void KioskCartLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const KioskCartLinesModel*>(index.model());
    const CartItem* line = model ? model->lineAt(index) : nullptr;
    // Leaves before the painter's state is saved, so save and restore stay paired.
    if (!line)
        return;
    const KioskPalette& pal = _look.palette;
    const double textH = textHeight(*line, textWidthFor(option.rect.width()));
    const Parts parts = partsFor(option.rect, textH, option.direction);
    const double radius = qMax(0.0, _look.identity.cardBorderRadius);
    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The thick border needs both the current row and a focused list, so it goes away when focus
    // moves elsewhere.
    p.setPen(QPen((option.state & QStyle::State_HasFocus) && option.widget && option.widget->hasFocus() ? pal.primary : pal.border,
                  (option.state & QStyle::State_HasFocus) && option.widget && option.widget->hasFocus() ? 3 : 1));
    p.setBrush(pal.surface);
    p.drawRoundedRect(parts.card.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);

    QPainterPath clip;
    clip.addRoundedRect(parts.picture, 12, 12);
    Paint::artwork(p, clip, line->product, pal.primary, true, !pal.isLight, p.device() ? p.device()->devicePixelRatioF() : 1.0);

    // Label, option chips, note.
    const QRectF text = parts.text;
    const QFontMetricsF lm(labelFont());
    const double labelH = qMin(lm.boundingRect(QRectF(0, 0, text.width(), 1000), Qt::TextWordWrap, line->product.label).height(),
                               lm.lineSpacing() * 2);
    p.setFont(labelFont());
    p.setPen(pal.textPrimary);
    // The rectangle is two lines high at most, and a longer label is clipped to it.
    p.drawText(QRectF(text.left(), text.top(), text.width(), labelH), Qt::AlignTop | Qt::AlignLeading | Qt::TextWordWrap,
               line->product.label);
    double y = text.top() + labelH;
    if (!line->selectedModifiers.isEmpty()) {
        y += 6;
        const bool rtl = option.direction == Qt::RightToLeft;
        double x = 0;
        QColor tint = pal.secondary;
        tint.setAlphaF(0.16);
        const QColor chipInk = pal.isLight ? pal.textPrimary : pal.secondary;
        for (const ProductModifier& m : line->selectedModifiers) {
            const double w = qMin(text.width(), chipWidth(m.name));
            // The same wrapping rule as in textHeight, which counted the rows; if the two differ,
            // chips run into the note or leave a hole.
            if (x > 0 && x + w > text.width()) {
                x = 0;
                y += kChipHeight + 6;
            }
            // Right to left, chips are laid from the right edge: with that edge at 386, a chip 120
            // wide after 106 of others starts at 160.
            const QRectF chip(rtl ? text.right() - x - w : text.left() + x, y, w, kChipHeight);
            p.setPen(Qt::NoPen);
            p.setBrush(tint);
            p.drawRoundedRect(chip, kChipHeight / 2, kChipHeight / 2);
            const QRectF iconBox(rtl ? chip.right() - 26 : chip.left() + 10, chip.top(), 16, kChipHeight);
            KioskBrandPaint::icon(p, iconBox, RestaurantVisualIdentity::iconForModifier(m.name), chipInk, 15);
            p.setFont(chipFont());
            p.setPen(chipInk);
            const QRectF nameBox = rtl ? chip.adjusted(10, 0, -31, 0) : chip.adjusted(31, 0, -10, 0);
            p.drawText(nameBox, Qt::AlignVCenter | Qt::AlignLeading,
                       QFontMetricsF(chipFont()).elidedText(m.name, Qt::ElideRight, nameBox.width()));
            x += w + 6;
        }
        // Inside the loop y is the top of the current row, so the last row's height is still to be
        // added.
        y += kChipHeight;
    }
    if (line->note && !line->note->trimmed().isEmpty()) {
        y += 4;
        p.setFont(noteFont());
        p.setPen(pal.textSecondary);
        // The prefix is joined on before shortening, so it counts towards the single line the note
        // may take.
        const QString note = QStringLiteral("Note : ") + *line->note;
        p.drawText(QRectF(text.left(), y, text.width(), QFontMetricsF(noteFont()).height()), Qt::AlignVCenter | Qt::AlignLeading,
                   QFontMetricsF(noteFont()).elidedText(note, Qt::ElideRight, text.width()));
    }

    // Stepper.
    p.setPen(QPen(pal.border, 1));
    p.setBrush(pal.panel);
    p.drawRoundedRect(parts.stepper.adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    KioskBrandPaint::icon(p, parts.minus, MaterialIcons::named(QStringLiteral("remove")), pal.textPrimary, 22);
    KioskBrandPaint::icon(p, parts.plus, MaterialIcons::named(QStringLiteral("add")), pal.primary, 22);
    p.setFont(Paint::font(17, true, true));
    p.setPen(pal.textPrimary);
    // When mirrored, plus lies left of minus and the width comes out negative. On a 900 wide card
    // it runs from 312 back to 184; normalized turns that into 184 to 312, still centred on the
    // stepper at 248.
    p.drawText(QRectF(parts.minus.right(), parts.stepper.top(), parts.plus.left() - parts.minus.right(), parts.stepper.height())
                   .normalized(),
               Qt::AlignCenter, quantityText(line->quantity));

    const QFont totalFont = Paint::font(18, true, true);
    p.setFont(totalFont);
    p.setPen(pal.isLight ? pal.textPrimary : pal.secondary);
    // Held left to right: under Arabic the painter's paragraph would put the symbol first
    // ("DH 130,00") beside the pay button's "150,00 DH".
    p.drawText(parts.total, Qt::AlignVCenter | Qt::AlignTrailing,
               QFontMetricsF(totalFont).elidedText(leftToRightText(AppTheme::formatCurrency(line->unitPriceDiscountedTtc() * line->quantity)),
                                                   Qt::ElideLeft, parts.total.width()));
    const QColor red(KioskPalette::errorRed);
    p.setPen(Qt::NoPen);
    p.setBrush(CartViews::withAlpha(red, 0.10));
    p.drawRoundedRect(parts.remove, 12, 12);
    KioskBrandPaint::icon(p, parts.remove, MaterialIcons::named(QStringLiteral("delete")), red, 22);
    p.restore();
}

// Setting a model or delegate on a Qt view does not pass ownership; the view is given as parent so
// that both are deleted with it.
KioskCartLinesView::KioskCartLinesView(QWidget* parent)
    : QListView(parent)
    , _model(new KioskCartLinesModel(this))
    , _delegate(new KioskCartLineDelegate(this))
{
    setObjectName(QStringLiteral("kioskCartLines"));
    setModel(_model);
    setItemDelegate(_delegate);
    setUpKioskTouchList(this);
}

// The look goes in before the lines, because row heights are worked out from it. The current row
// is read before the reset loses it and put back if it still exists, so repeated key presses stay
// on one line. When the last of three rows was current and is removed, no row is current.
void KioskCartLinesView::setLines(const QList<CartItem>& lines, const KioskCartLineDelegate::Look& look)
{
    _delegate->setLook(look);
    const int current = currentIndex().row();
    _model->setLines(lines);
    if (current >= 0 && current < lines.size())
        setCurrentIndex(_model->index(current));
}

// Uses the same rectangles as the hit test, so the point lies inside the control. An unknown row
// gives (0, 0), and a zone of none gives the card's centre.
QPoint KioskCartLinesView::pointOf(int row, KioskCartLineDelegate::Zone zone) const
{
    const QModelIndex index = _model->index(row);
    const CartItem* line = _model->lineAt(index);
    if (!line)
        return {};
    const QRect cell = visualRect(index);
    const auto parts = _delegate->partsFor(cell, _delegate->textHeight(*line, _delegate->textWidthFor(cell.width())), layoutDirection());
    switch (zone) {
    case KioskCartLineDelegate::Zone::minus:
        return parts.minus.center().toPoint();
    case KioskCartLineDelegate::Zone::plus:
        return parts.plus.center().toPoint();
    case KioskCartLineDelegate::Zone::remove:
        return parts.remove.center().toPoint();
    default:
        return parts.card.center().toPoint();
    }
}

// The base class sees the release first, so the list's own click handling still runs. The control
// is judged by where the finger lifts, and a point outside the rows gives no line and no request.
void KioskCartLinesView::mouseReleaseEvent(QMouseEvent* event)
{
    QListView::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    const CartItem* line = _model->lineAt(index);
    if (event->button() != Qt::LeftButton || !line)
        return;
    // Copied before anything is emitted: a listener may call setLines at once, after which the
    // line pointer is no longer valid. Nothing reads that pointer after the signals.
    const int row = index.row();
    switch (_delegate->zoneAt(visualRect(index), *line, at, layoutDirection())) {
    case KioskCartLineDelegate::Zone::minus:
        emit quantityChangeRequested(row, -1);
        break;
    case KioskCartLineDelegate::Zone::plus:
        emit quantityChangeRequested(row, +1);
        break;
    case KioskCartLineDelegate::Zone::remove:
        emit removeRequested(row);
        break;
    case KioskCartLineDelegate::Zone::none:
        break;
    }
}

// Offers the taps' requests on the keyboard for the current row. Handled keys return early and do
// not reach the list; other keys, or having no current row, leave the event to it.
void KioskCartLinesView::keyPressEvent(QKeyEvent* event)
{
    const int row = currentIndex().row();
    if (row >= 0 && row < _model->rowCount()) {
        if (event->key() == Qt::Key_Plus) {
            emit quantityChangeRequested(row, +1);
            return;
        }
        if (event->key() == Qt::Key_Minus) {
            emit quantityChangeRequested(row, -1);
            return;
        }
        if (event->key() == Qt::Key_Delete) {
            emit removeRequested(row);
            return;
        }
    }
    QListView::keyPressEvent(event);
}

void KioskCartLinesView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // Row heights depend on how labels and chips wrap at the current width, so a resize has to
    // measure the rows again.
    doItemsLayout();
}
