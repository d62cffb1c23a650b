/*
 * Shows a strip of chips, or a vertical rail of tiles, and reports the key of the one clicked.
 * setChips() turns each chip into a model item whose roles carry everything shown, and the
 * delegate measures and paints from those roles alone. Being selected is one of these roles and
 * not the view's own selection, so a click changes nothing on screen until the owner passes a new
 * list. The paddings added when measuring have to match those used when painting, or names are cut
 * short.
 */
#include "views/widgets/product_grid_chip_bar.h"

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

#include "config/app_theme.h"
#include "views/widgets/cell_mirror.h"
#include "utils/material_icons.h"
#include "views/widgets/wrapped_text.h"

namespace {

// Measures and paints one chip. It keeps the look and height it was built with, so both methods
// follow the same layout as the bar that owns it.
class ChipDelegate : public QStyledItemDelegate {
public:
    ChipDelegate(ProductGridChipBar::Look look, int height, QObject* parent)
        : QStyledItemDelegate(parent)
        , _look(look)
        , _height(height)
    {
    }

    // Adds up the parts that paint() places side by side. A 60 px label with an icon and a 14 px
    // count gives 60 + 28 + 24 + 14 + 18 = 144, and 152 with the outer margin. After painting the
    // icon and pill, about 66 px are left for the label, so it is not elided.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QFont font = option.font;
        font.setBold(true);
        font.setPixelSize(13);
        const QFontMetrics metrics(font);
        // A rail tile: its margins, the icon row and two lines of the name.
        if (_look == ProductGridChipBar::Look::railTile)
            return QSize(148, 4 + 8 + 26 + int(std::ceil(2 * QFontMetricsF(font).height())) + 8 + 4);
        const int text = metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
        int width = text + 28;
        if (!index.data(ProductGridChipBar::IconRole).toString().isEmpty())
            width += 24;
        if (index.data(ProductGridChipBar::CountRole).isValid())
            width += metrics.horizontalAdvance(index.data(ProductGridChipBar::CountRole).toString()) + 18;
        // The subtitle is measured in the 13 px label font though painted at 11 px, so the width
        // found here is on the generous side.
        if (_look == ProductGridChipBar::Look::comboChip)
            width = std::max(width, metrics.horizontalAdvance(index.data(ProductGridChipBar::SubtitleRole).toString()) + 52);
        // The 8 px are the margin that paint() takes off again. Names that would need more than
        // 260 are elided there.
        return QSize(std::min(width + 8, 260), _height - 8);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The bar's own palette is see-through; its parent's tells the theme.
        const QWidget* context = option.widget && option.widget->parentWidget() ? option.widget->parentWidget() : option.widget;
        QPainter& p = *painter;
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        // These 4 px on each side are the gaps between chips, as the view's own spacing is 0: two
        // neighbours stand 8 px apart.
        const QRectF rect = QRectF(option.rect).adjusted(4, 4, -4, -4);
        // Under Arabic the stripe, icon and count swap sides.
        const CellMirror mirror(p, rect, option.direction == Qt::RightToLeft);
        const bool selected = index.data(ProductGridChipBar::SelectedRole).toBool();
        QColor colour = index.data(ProductGridChipBar::ColourRole).value<QColor>();
        // Remembered before the accent fills in for a missing colour, since the fill and the icon
        // depend on whether the chip brought its own.
        const bool hasColour = colour.isValid();
        if (!hasColour)
            colour = AppTheme::accentBlueOf(context);
        QColor fill = AppTheme::cardOf(context);
        QColor ink = AppTheme::textOf(context);
        QColor border = AppTheme::borderOf(context);
        if (selected) {
            // Only a plain chip without a colour of its own is filled solid. The others get a 16%
            // tint, on which the normal ink stays readable whatever the colour is.
            if (_look == ProductGridChipBar::Look::chip && !hasColour) {
                fill = colour;
                // The dark theme's light accent needs dark letters.
                ink = AppTheme::isDarkContext(context) ? AppTheme::backgroundOf(context) : QColor(Qt::white);
                border = colour;
            } else {
                fill = colour;
                fill.setAlphaF(0.16f);
                border = colour;
            }
        }
        p.setPen(QPen(border, selected ? 1.6 : 1));
        p.setBrush(fill);
        const double radius = _look == ProductGridChipBar::Look::railTile ? 12 : rect.height() / 2.6;
        p.drawRoundedRect(rect, radius, radius);
        // Painted over the body and 4 px wide, so it stays clear of the content, which starts 12
        // px in.
        if (index.data(ProductGridChipBar::StripeRole).toBool()) {
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawRoundedRect(QRectF(rect.left(), rect.top() + 4, 4, rect.height() - 8), 2, 2);
        }
        QFont bold = option.font;
        bold.setBold(true);
        bold.setPixelSize(13);
        QFont icons(MaterialIcons::fontFamily());
        icons.setPixelSize(18);
        const QString icon = index.data(ProductGridChipBar::IconRole).toString();
        const QString label = index.data(Qt::DisplayRole).toString();
        const QVariant count = index.data(ProductGridChipBar::CountRole);
        QRectF inner = rect.adjusted(12, 0, -10, 0);
        // The rail tile has its icon and count on a top row and its name from 26 px down. With a
        // line height of 16 the cell is 82 high, the inner area 58, and 32 remain for the name,
        // exactly its two lines. This branch restores the painter itself because it returns early.
        if (_look == ProductGridChipBar::Look::railTile) {
            inner = rect.adjusted(12, 8, -8, -8);
            if (!icon.isEmpty()) {
                p.setFont(icons);
                p.setPen(hasColour ? colour : ink);
                CellMirror::drawText(p, QRectF(inner.left(), inner.top(), 22, 22), Qt::AlignCenter, icon);
            }
            if (count.isValid())
                paintCount(p, QPointF(inner.right(), inner.top()), count.toString(), context);
            WrappedText::paint(p, QRectF(inner.left(), inner.top() + 26, inner.width(), inner.height() - 26), label, bold, ink, 2);
            p.restore();
            return;
        }
        if (!icon.isEmpty()) {
            p.setFont(icons);
            // A selected chip without its own colour can be filled with the accent, on which an
            // accent icon would vanish, so the icon takes the ink.
            p.setPen(selected && !hasColour ? ink : colour);
            CellMirror::drawText(p, QRectF(inner.left(), rect.top(), 22, rect.height()), Qt::AlignCenter, icon);
            inner.setLeft(inner.left() + 24);
        }
        // The right limit of the label. With a count it moves to 6 px before the pill: a 26 px
        // pill ending at 140 starts at 114, and the label stops at 108.
        double right = inner.right();
        if (count.isValid())
            right = paintCount(p, QPointF(inner.right(), rect.center().y() - 9), count.toString(), context) - 6;
        const QString subtitle = index.data(ProductGridChipBar::SubtitleRole).toString();
        // Set again here because the icon and the count pill leave their own font and pen on the
        // painter.
        p.setFont(bold);
        p.setPen(ink);
        const QFontMetricsF metrics(bold);
        if (subtitle.isEmpty()) {
            CellMirror::drawText(p, QRectF(inner.left(), rect.top(), right - inner.left(), rect.height()), Qt::AlignLeft | Qt::AlignVCenter,
                       metrics.elidedText(label, Qt::ElideRight, right - inner.left()));
        } else {
            // With a subtitle the chip is split around its middle, the label resting on the bottom
            // of the upper half and the subtitle hanging from the top of the lower one.
            const QRectF top(inner.left(), rect.top() + 4, right - inner.left(), rect.height() / 2 - 2);
            CellMirror::drawText(p, top, Qt::AlignLeft | Qt::AlignBottom, metrics.elidedText(label, Qt::ElideRight, top.width()));
            QFont small = option.font;
            small.setPixelSize(11);
            small.setBold(true);
            p.setFont(small);
            p.setPen(AppTheme::primaryGreenOf(context));
            CellMirror::drawText(p, QRectF(inner.left(), rect.center().y() + 1, top.width(), rect.height() / 2 - 4), Qt::AlignLeft | Qt::AlignTop,
                       subtitle);
        }
        p.restore();
    }

private:
    // A count pill whose right edge is at `topRight`; returns its left edge.
    static double paintCount(QPainter& p, QPointF topRight, const QString& text, const QWidget* context)
    {
        QFont font = context ? context->font() : QFont();
        font.setPixelSize(11);
        font.setBold(true);
        // 6 px on each side of the text. Since the right edge is fixed, a longer count grows to
        // the left, towards the label.
        const double width = QFontMetricsF(font).horizontalAdvance(text) + 12;
        const QRectF pill(topRight.x() - width, topRight.y(), width, 18);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::chipBgOf(context));
        p.drawRoundedRect(pill, 9, 9);
        p.setFont(font);
        p.setPen(AppTheme::textMutedOf(context));
        CellMirror::drawText(p, pill, Qt::AlignCenter, text);
        return pill.left();
    }

    ProductGridChipBar::Look _look;
    int _height;
};

} // namespace

// Sets the scrolling direction from the look. The height applies to the horizontal looks only; a
// rail tile works out its own height in sizeHint().
ProductGridChipBar::ProductGridChipBar(Look look, int height, QWidget* parent)
    : QListView(parent)
    , _look(look)
{
    _model = new QStandardItemModel(this);
    setModel(_model);
    setItemDelegate(new ChipDelegate(look, height, this));
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(true);
    // Chips differ in width with their text. With uniform sizes the view would measure the first
    // one and use that for all.
    setUniformItemSizes(false);
    if (look == Look::railTile) {
        setFlow(QListView::TopToBottom);
        setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Leaves 8 px beside the 148 px tiles.
        setFixedWidth(156);
    } else {
        setFlow(QListView::LeftToRight);
        setWrapping(false);
        setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFixedHeight(height);
    }
    setSpacing(0);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // The key is read from the item at the moment of the click, so callers need not know the row
    // order.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        emit chipClicked(index.data(KeyRole).toString());
    });
}

// Rebuilds the model from scratch, so indexes taken from it earlier are no longer valid. The model
// owns the appended items, and the next clear() deletes them.
void ProductGridChipBar::setChips(const QList<Chip>& chips)
{
    _chips = chips;
    _model->clear();
    for (const Chip& chip : chips) {
        auto* item = new QStandardItem(chip.label);
        item->setData(chip.key, KeyRole);
        item->setData(chip.selected, SelectedRole);
        // An invalid colour is left out, and paint() then falls back to the accent.
        if (chip.colour.isValid())
            item->setData(chip.colour, ColourRole);
        // Without a count the role stays unset and no pill is drawn. A count of zero is still a
        // count and shows as 0.
        if (chip.count)
            item->setData(*chip.count, CountRole);
        item->setData(chip.icon, IconRole);
        item->setData(chip.subtitle, SubtitleRole);
        item->setData(chip.stripe, StripeRole);
        item->setEditable(false);
        _model->appendRow(item);
    }
}

// The rectangle is in viewport coordinates, so a chip scrolled out of sight gives one outside the
// visible area. With duplicate keys the first chip is taken, and an unknown key gives a null
// rectangle, which callers have to expect.
QRect ProductGridChipBar::chipRect(const QString& key) const
{
    for (int row = 0; row < _model->rowCount(); ++row)
        if (_model->item(row)->data(KeyRole).toString() == key)
            return visualRect(_model->index(row, 0));
    return QRect();
}
