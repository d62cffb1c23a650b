/*
 * Holds the tables of one floor as tiles and draws them in a grid. setTiles takes a full list,
 * compares it with the tiles it has and signals either a reset or the rows that differ; the
 * delegate then reads a tile to repaint back through tileRole. The grid's cell size does not pass
 * through the model: cellFor works it out from a width, and sizeHint reads it from the view's
 * sectionCell property, which must therefore be set on the view.
 */
#include "views/restaurant/waiter_section_table_model.h"

#include <algorithm>
#include <cmath>

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>
#include <QTextOption>

#include "config/app_theme.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

namespace {

// Names and "4 pl." keep their own reading order on a right-to-left screen; only their place
// in the tile is mirrored.
void drawText(QPainter* p, const QRectF& box, Qt::Alignment alignment, const QString& text)
{
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    p->drawText(box, text, option);
}

} // namespace

bool WaiterSectionTile::operator==(const WaiterSectionTile& other) const
{
    // Decides which rows setTiles stores and repaints, so a field newly shown by the delegate must
    // be compared here too; otherwise a change to it alone would leave the old tile on screen.
    return table.id == other.table.id && table.name == other.table.name && table.seats == other.table.seats
           && assigned == other.assigned && waiterName == other.waiterName && colour == other.colour && ofBrush == other.ofBrush;
}

void WaiterSectionTableModel::setTiles(const QList<WaiterSectionTile>& tiles)
{
    // Updating in place needs the same ids at the same positions. Ids 1, 2, 3 followed by 1, 3, 2
    // count as different rows and reset the model, after which the view has no current index.
    bool sameRows = tiles.size() == _tiles.size();
    for (int i = 0; sameRows && i < tiles.size(); ++i)
        sameRows = tiles.at(i).table.id == _tiles.at(i).table.id;
    if (!sameRows) {
        beginResetModel();
        _tiles = tiles;
        endResetModel();
        return;
    }
    for (int i = 0; i < tiles.size(); ++i) {
        if (tiles.at(i) == _tiles.at(i))
            continue;
        // Stored before the signal, since a view may read the tile as soon as it is told.
        _tiles[i] = tiles.at(i);
        emit dataChanged(index(i), index(i));
    }
}

int WaiterSectionTableModel::rowOfTable(const QString& tableId) const
{
    for (int i = 0; i < _tiles.size(); ++i)
        if (_tiles.at(i).table.id == tableId)
            return i;
    return -1;
}

int WaiterSectionTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_tiles.size());
}

QVariant WaiterSectionTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _tiles.size())
        return {};
    const WaiterSectionTile& tile = _tiles.at(index.row());
    switch (role) {
    case tileRole:
        return QVariant::fromValue(tile);
    case keyRole:
        return QStringLiteral("section_assign_table_") + tile.table.id;
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return tile.table.name + QStringLiteral(" · ") + (tile.assigned ? tile.waiterName : QStringLiteral("Partagée"));
    default:
        return {};
    }
}

QSize WaiterSectionTileDelegate::cellFor(int width)
{
    // Each cell carries the spacing after its tile, so the row holds one spacing more than
    // the tiles and their gaps.
    const int room = std::max(1, width);
    // Rounding up keeps a tile within kMaxTileWidth. At 716, 728 / 182 gives 4 columns, cells of
    // 179 and tiles of 167; at 740, 752 / 182 rounds up to 5, with cells of 148 and tiles of 136.
    const int columns = std::max(1, int(std::ceil(double(room + kSpacing) / double(kMaxTileWidth + kSpacing))));
    // The least tile width of 60 wins on a very narrow row: a width of 50 still gives a cell of 72
    // by 59, as 60 / 1.28 rounds to 47.
    const int cellWidth = std::max(60 + kSpacing, room / columns);
    return {cellWidth, int(std::lround((cellWidth - kSpacing) / kAspect)) + kSpacing};
}

QSize WaiterSectionTileDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // Without a view to ask, the size is that of a row one tile wide.
    return view ? view->property("sectionCell").toSize() : cellFor(kMaxTileWidth);
}

void WaiterSectionTileDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    using namespace CartViews;
    const QWidget* widget = option.widget;
    const WaiterSectionTile tile = index.data(WaiterSectionTableModel::tileRole).value<WaiterSectionTile>();
    const bool rightToLeft = option.direction == Qt::RightToLeft;
    const Qt::Alignment leading = rightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    const bool focused = option.state & QStyle::State_HasFocus;

    // The view goes on to paint other tiles with this painter, so pen, brush, font and hint are
    // put back by the restore at the end.
    p->save();
    p->setRenderHint(QPainter::Antialiasing, true);
    // The spacing is the right and bottom margin of each cell (the left one, mirrored).
    QRectF card = QRectF(option.rect).adjusted(0, 0, -WaiterSectionTileDelegate::kSpacing, -WaiterSectionTileDelegate::kSpacing);
    if (rightToLeft)
        card.translate(WaiterSectionTileDelegate::kSpacing, 0);
    const QColor muted = AppTheme::textMutedOf(widget);
    QColor ground = AppTheme::cardOf(widget);
    QColor border = AppTheme::borderOf(widget);
    double borderWidth = 1.0;
    if (tile.assigned) {
        border = tile.colour;
        borderWidth = tile.ofBrush ? 2.2 : 1.2;
    }
    // Focus replaces the waiter's colour but never thins a border: 2.2 stays 2.2, 1.2 becomes 2.0.
    if (focused) {
        border = AppTheme::accentBlueOf(widget);
        borderWidth = std::max(borderWidth, 2.0);
    }
    // A pen is centred on its path, so insetting by half its width keeps the border inside the
    // card.
    const double half = borderWidth / 2;
    const QRectF outline = card.adjusted(half, half, -half, -half);
    p->setPen(Qt::NoPen);
    p->setBrush(ground);
    p->drawRoundedRect(outline, 14, 14);
    // The tint is translucent and goes over the ground already drawn, so the card colour shows
    // through.
    if (tile.assigned) {
        p->setBrush(withAlpha(tile.colour, tile.ofBrush ? 0.22 : 0.11));
        p->drawRoundedRect(outline, 14, 14);
    }
    p->setPen(QPen(border, borderWidth));
    p->setBrush(Qt::NoBrush);
    p->drawRoundedRect(outline, 14, 14);

    const QRectF inner = card.adjusted(12, 10, -12, -10);
    QFont nameFont = option.font;
    nameFont.setPixelSize(inner.height() < 80 ? 15 : 17);
    nameFont.setBold(true);
    p->setFont(nameFont);
    p->setPen(AppTheme::textOf(widget));
    const QFontMetrics nameMetrics(nameFont);
    const QRectF nameBox(inner.left(), inner.top(), inner.width(), nameMetrics.height());
    drawText(p, nameBox, leading | Qt::AlignVCenter, nameMetrics.elidedText(tile.table.name, Qt::ElideRight, int(nameBox.width())));

    QFont seatsFont = option.font;
    seatsFont.setPixelSize(13);
    p->setFont(seatsFont);
    p->setPen(muted);
    const QFontMetrics seatsMetrics(seatsFont);
    const QRectF seatsBox(inner.left(), nameBox.bottom() + 2, inner.width(), seatsMetrics.height());
    drawText(p, seatsBox, leading | Qt::AlignVCenter, QString::number(tile.table.seats) + QStringLiteral(" pl."));

    // The tag sits at the bottom of the tile.
    QFont tagFont = option.font;
    tagFont.setPixelSize(13);
    tagFont.setBold(tile.assigned);
    const QFontMetrics tagMetrics(tagFont);
    const int icon = 15;
    const double tagHeight = std::max(tagMetrics.height(), icon) + 8;
    const QString label = tile.assigned ? tile.waiterName : QStringLiteral("Partagée");
    const QColor ink = tile.assigned ? tile.colour : muted;
    // Icon 15, gap 4 and two paddings of 8 leave 77 for the text when inner is 112 wide. The
    // minimum of 20 can exceed the room on a narrow tile, and tagWidth is then held to the inner
    // width.
    const int textRoom = int(inner.width()) - icon - 4 - 16;
    const QString shown = tagMetrics.elidedText(label, Qt::ElideRight, std::max(20, textRoom));
    const double tagWidth = std::min(inner.width(), double(icon + 4 + tagMetrics.horizontalAdvance(shown) + 16));
    QRectF tag(inner.left(), inner.bottom() - tagHeight, tagWidth, tagHeight);
    if (rightToLeft)
        tag.moveRight(inner.right());
    if (tile.assigned) {
        p->setPen(Qt::NoPen);
        p->setBrush(withAlpha(tile.colour, 0.20));
        p->drawRoundedRect(tag, tagHeight / 2, tagHeight / 2);
    }
    const QRectF content = tag.adjusted(tile.assigned ? 8 : 0, 0, tile.assigned ? -8 : 0, 0);
    const QRectF iconBox(rightToLeft ? content.right() - icon : content.left(), content.center().y() - icon / 2.0, icon, icon);
    glyphIcon(tile.assigned ? QStringLiteral("person") : QStringLiteral("group"), ink, icon).paint(p, iconBox.toRect());
    QRectF textBox = content.adjusted(icon + 4, 0, 0, 0);
    if (rightToLeft)
        textBox = content.adjusted(0, 0, -(icon + 4), 0);
    p->setFont(tagFont);
    p->setPen(ink);
    drawText(p, textBox, leading | Qt::AlignVCenter, shown);
    p->restore();
}
