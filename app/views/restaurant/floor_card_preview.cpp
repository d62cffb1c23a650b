/*
 * Turns cart items into display lines, holds them in a list model and paints them in a list view
 * that sizes itself to its content. Texts are formatted once, in FloorCardPreviewLine::of, so the
 * model and the delegate only pass on and place finished strings. A refill goes through
 * FloorCardPreviewList::setLines, which updates the model first and then measures its lines. The
 * row heights used by the delegate and by fitHeight come from the same constants and must stay in
 * step.
 */
#include "views/restaurant/floor_card_preview.h"

#include <cmath>

#include <QPainter>
#include <QStyle>

#include "config/app_theme.h"
#include "models/cart_item.h"
#include "views/widgets/cell_mirror.h"

namespace {

constexpr double kEpsilon = 0.000001;
constexpr int kSpacing = 3; // on each side of a row: 6 between two rows
constexpr int kLineHeight = 20;
constexpr int kDetailHeight = 16;
constexpr int kDot = 7;

const QColor kSentGreen(0x05, 0x96, 0x69);
const QColor kWaitingAmber(0xD9, 0x77, 0x06);

} // namespace

QString FloorCardPreviewLine::quantityText(double quantity)
{
    const double whole = std::round(quantity);
    if (std::abs(quantity - whole) < kEpsilon)
        return QString::number(qint64(whole));
    return QString::number(quantity, 'f', 1);
}

FloorCardPreviewLine FloorCardPreviewLine::of(const CartItem& item)
{
    FloorCardPreviewLine line;
    line.sent = item.isFullySentToKitchen();
    line.quantity = quantityText(item.quantity) + QStringLiteral("×");
    line.label = item.product.label;
    QStringList names;
    for (const ProductModifier& modifier : item.selectedModifiers)
        names << modifier.name;
    // Modifiers are joined by commas and the note follows after a dot, as in "Bacon, Fromage •
    // bien cuit". An empty part is left out with its separator, and a note of blanks counts as
    // none, so an empty detail means a row of one line.
    QStringList detail;
    if (!names.isEmpty())
        detail << names.join(QStringLiteral(", "));
    const QString note = item.note.value_or(QString()).trimmed();
    if (!note.isEmpty())
        detail << note;
    line.detail = detail.join(QStringLiteral(" • "));
    // Multiplies by the real quantity, not by the rounded text: 1.46 at 10.00 shows "1.5×" but
    // amounts to 14.60.
    line.amount = AppTheme::formatCurrency(item.unitPriceDiscountedTtc() * item.quantity);
    return line;
}

void FloorCardPreviewModel::setLines(const QList<FloorCardPreviewLine>& lines)
{
    if (lines == _lines)
        return;
    // With the row count unchanged, the rows are replaced without a reset, which would lose the
    // scroll position. The list cannot be empty here, since two empty lists are equal and have
    // already returned, so the last index is valid.
    if (lines.size() == _lines.size()) {
        _lines = lines;
        emit dataChanged(index(0), index(int(_lines.size()) - 1));
        return;
    }
    beginResetModel();
    _lines = lines;
    endResetModel();
}

// A flat list: rows exist only under the invalid root index, and a row has no children.
int FloorCardPreviewModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_lines.size());
}

QVariant FloorCardPreviewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _lines.size())
        return {};
    const FloorCardPreviewLine& line = _lines.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return line.label;
    case Qt::ToolTipRole:
        return line.sent ? QStringLiteral("Envoyé en cuisine") : QStringLiteral("En attente d'envoi cuisine");
    case SentRole:
        return line.sent;
    case QuantityRole:
        return line.quantity;
    case DetailRole:
        return line.detail;
    case AmountRole:
        return line.amount;
    default:
        return {};
    }
}

// 20 for a plain row, 36 with a detail. The spacing is not included, as the view adds it around
// each row.
QSize FloorCardPreviewDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool detail = !index.data(FloorCardPreviewModel::DetailRole).toString().isEmpty();
    return QSize(option.rect.width(), kLineHeight + (detail ? kDetailHeight : 0));
}

void FloorCardPreviewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The list itself is see-through: the theme is read from its window.
    const QWidget* context = option.widget ? option.widget->window() : nullptr;
    const QRect row = option.rect;
    const bool rtl = option.direction == Qt::RightToLeft;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The boxes are mirrored by hand; the texts inside read in their own direction ("2×", not
    // "×2", in an Arabic window).
    const int leading = int(QStyle::visualAlignment(option.direction, Qt::AlignLeft) | Qt::AlignVCenter);
    const int trailing = int(QStyle::visualAlignment(option.direction, Qt::AlignRight) | Qt::AlignVCenter);

    QFont base = option.font;
    base.setPixelSize(13);
    QFont bold = base;
    bold.setWeight(QFont::Bold);
    const QFontMetrics boldMetrics(bold);

    const QString quantity = index.data(FloorCardPreviewModel::QuantityRole).toString();
    const QString amount = index.data(FloorCardPreviewModel::AmountRole).toString();
    // The minimum of 26 keeps the labels of successive rows aligned for short quantities; a longer
    // one widens its own column and pushes its label along.
    const int quantityWidth = std::max(26, boldMetrics.horizontalAdvance(quantity) + 4);
    const int amountWidth = boldMetrics.horizontalAdvance(amount) + 2;

    // Laid out left to right, mirrored for a right-to-left language.
    auto place = [&](int x, int w, int top, int h) {
        // The +1 is there because QRect::right() is the last pixel inside. In a row of 200
        // starting at 0, the dot (x 2, width 7) covers 2 to 8, or 191 to 197 when mirrored: two
        // pixels free on either side.
        return rtl ? QRect(row.right() - x - w + 1, top, w, h) : QRect(row.left() + x, top, w, h);
    };
    const int top = row.top();
    const bool sent = index.data(FloorCardPreviewModel::SentRole).toBool();
    painter->setPen(Qt::NoPen);
    painter->setBrush(sent ? kSentGreen : kWaitingAmber);
    const QRect dot = place(2, kDot, top + (kLineHeight - kDot) / 2, kDot);
    painter->drawEllipse(dot);

    painter->setFont(bold);
    painter->setPen(AppTheme::textOf(context));
    const int quantityX = 2 + kDot + 8;
    CellMirror::drawText(*painter, place(quantityX, quantityWidth, top, kLineHeight), leading, quantity);
    const int amountX = row.width() - amountWidth - 2;
    CellMirror::drawText(*painter, place(amountX, amountWidth, top, kLineHeight), trailing, amount);

    const int labelX = quantityX + quantityWidth + 2;
    // The label gets what quantity and amount leave over, less a gap of 8, and is elided to fit.
    // In a very narrow row this would go negative, hence the floor of 0.
    const int labelWidth = std::max(0, amountX - labelX - 8);
    painter->setFont(base);
    const QString label = QFontMetrics(base).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, labelWidth);
    CellMirror::drawText(*painter, place(labelX, labelWidth, top, kLineHeight), leading, label);

    const QString detail = index.data(FloorCardPreviewModel::DetailRole).toString();
    if (!detail.isEmpty()) {
        QFont small = base;
        small.setPixelSize(11);
        painter->setFont(small);
        painter->setPen(AppTheme::textMutedOf(context));
        // The detail starts under the label but may run on below the amount, almost to the edge of
        // the row. It is raised by 2 towards the label, so it ends at 34 of the row's 36.
        const int detailWidth = std::max(0, row.width() - labelX - 4);
        const QString shown = QFontMetrics(small).elidedText(detail, Qt::ElideRight, detailWidth);
        CellMirror::drawText(*painter, place(labelX, detailWidth, top + kLineHeight - 2, kDetailHeight), leading, shown);
    }
    painter->restore();
}

// Display only: no selection and no keyboard focus, so tabbing through the card skips the list.
// The vertical policy is fixed because fitHeight alone decides the height.
FloorCardPreviewList::FloorCardPreviewList(QWidget* parent)
    : QListView(parent)
    , _model(new FloorCardPreviewModel(this))
{
    setObjectName(QStringLiteral("floorCardPreviewList"));
    setModel(_model);
    setItemDelegate(new FloorCardPreviewDelegate(this));
    setSpacing(kSpacing);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setUniformItemSizes(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
}

void FloorCardPreviewList::setLines(const QList<FloorCardPreviewLine>& lines)
{
    _model->setLines(lines);
    fitHeight();
}

// Repeats the delegate's sum without asking the view. One plain row needs 20 + 6 = 26; three rows
// with details need 3 × 42 = 126; four would need 168 and are held to 150, where scrolling takes
// over. An empty list keeps the height of one plain row.
void FloorCardPreviewList::fitHeight()
{
    int height = 0;
    for (const FloorCardPreviewLine& line : _model->lines())
        height += kLineHeight + (line.detail.isEmpty() ? 0 : kDetailHeight) + 2 * kSpacing;
    const int fitted = std::min(kMaxHeight, std::max(height, kLineHeight + 2 * kSpacing));
    // The minimum is compared as well, because a layout may have given the list this height by
    // chance without it being fixed.
    if (this->height() != fitted || minimumHeight() != fitted)
        setFixedHeight(fitted);
}
