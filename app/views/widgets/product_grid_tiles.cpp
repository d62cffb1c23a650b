/*
 * Lays a flat list of tiles out as a table and paints one card per cell. The model turns a list
 * position into a row and column, and back, from the same column count, so the spare cells of the
 * last row have no tile: they give no data and no flags, and nothing is painted there. The
 * delegate takes the tile straight from the model through tileAt() rather than through data roles.
 * Whether a photo can be drawn is asked of the shared ProductImageSource at each paint, so
 * painting may itself start a decode or a download.
 */
#include "views/widgets/product_grid_tiles.h"

#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "config/app_theme.h"
#include "views/widgets/cell_mirror.h"
#include "utils/material_icons.h"
#include "views/widgets/product_image_widget.h"
#include "views/widgets/product_image_widget_source.h"

ProductGridTileModel::ProductGridTileModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

int ProductGridTileModel::rowCount(const QModelIndex& parent) const
{
    // Rounds up so that a partly filled last row counts: 5 tiles in 2 columns give (5 + 2 - 1) / 2
    // = 3 rows, and no tiles give 0. setColumns() keeps the divisor at 1 or more.
    return parent.isValid() ? 0 : int((_tiles.size() + _columns - 1) / _columns);
}

int ProductGridTileModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : _columns;
}

// The pointer leads into _tiles, so it must not be kept across setTiles(), which replaces the
// list.
const ProductGridTileModel::Tile* ProductGridTileModel::tileAt(const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    // Tiles fill row by row: in 2 columns, row 2 column 1 is position 5, which is past the end of
    // a 5-tile list and gives null.
    const int tile = index.row() * _columns + index.column();
    return tile < _tiles.size() ? &_tiles.at(tile) : nullptr;
}

QModelIndex ProductGridTileModel::indexOfTile(int tile) const
{
    // The reverse of tileAt(): tile 4 in 2 columns is row 2, column 0. A position outside the list
    // gives an invalid index.
    return tile >= 0 && tile < _tiles.size() ? index(tile / _columns, tile % _columns) : QModelIndex();
}

QVariant ProductGridTileModel::data(const QModelIndex& index, int role) const
{
    const Tile* tile = tileAt(index);
    if (!tile)
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return tile->isBack ? QStringLiteral("Retour") : tile->name;
    // The position in the list, which stays the same for a tile when the column count changes.
    if (role == TileIndexRole)
        return index.row() * _columns + index.column();
    return QVariant();
}

Qt::ItemFlags ProductGridTileModel::flags(const QModelIndex& index) const
{
    // A spare cell gets no flags, so it can be neither selected nor activated.
    return tileAt(index) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void ProductGridTileModel::setTiles(const QList<Tile>& tiles)
{
    beginResetModel();
    _tiles = tiles;
    endResetModel();
}

void ProductGridTileModel::setColumns(int columns)
{
    columns = std::max(1, columns);
    // A reset makes attached views drop their selection and current cell, so an unchanged count
    // must not cause one.
    if (columns == _columns)
        return;
    beginResetModel();
    _columns = columns;
    endResetModel();
}

bool ProductGridTileModel::hasResolvableCategoryPhoto(const std::optional<QString>& photoPath)
{
    if (!photoPath)
        return false;
    const QString path = photoPath->trimmed();
    if (path.isEmpty())
        return false;
    if (path.startsWith(QLatin1String("http://")) || path.startsWith(QLatin1String("https://"))
        || path.startsWith(QLatin1String("assets/")))
        return true;
    // Existence alone is tested here. A file outside the images folders passes, but
    // ProductImageSource then reports it as failed and paint() keeps the icon body.
    return QFileInfo::exists(path);
}

ProductGridTileDelegate::ProductGridTileDelegate(double spacing, const QWidget* themeContext, QObject* parent)
    : QStyledItemDelegate(parent)
    , _spacing(spacing)
    , _themeContext(themeContext)
{
}

void ProductGridTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // With any other model, a proxy included, the cast gives null and nothing is painted.
    const auto* model = qobject_cast<const ProductGridTileModel*>(index.model());
    const ProductGridTileModel::Tile* tile = model ? model->tileAt(index) : nullptr;
    if (!tile)
        return;
    const QWidget* context = _themeContext ? _themeContext : option.widget;
    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Half the spacing is taken off each side of a cell, so neighbours end up a full spacing
    // apart: with 10, each card is inset by 5 and the gap is 10.
    const double half = _spacing / 2;
    const QRectF card = QRectF(option.rect).adjusted(half, half, -half, -half);
    // Under Arabic the tile mirrors: count pill, icon box and arrow swap sides.
    const CellMirror mirror(p, card, option.direction == Qt::RightToLeft);
    const QColor colour = tile->isBack ? AppTheme::accentBlueOf(context) : tile->colour;
    const bool hover = option.state & QStyle::State_MouseOver;
    QFont bold = context ? context->font() : QFont();
    bold.setPixelSize(15);
    bold.setBold(true);
    QFont small = bold;
    small.setPixelSize(12);
    small.setBold(false);
    QFont icons(MaterialIcons::fontFamily());
    icons.setPixelSize(24);

    QPainterPath clip;
    clip.addRoundedRect(card, 14, 14);
    ProductImageSource& source = ProductImageSource::instance();
    const QString photo = tile->photoPath.value_or(QString()).trimmed();
    // state() comes last because it may decode the file or start a download; the back tile and
    // unusable paths never reach it. Until the picture is ready the tile is drawn with its icon.
    const bool photoBody = !tile->isBack && ProductGridTileModel::hasResolvableCategoryPhoto(tile->photoPath)
        && source.state(photo) == ProductImageSource::State::ready;
    QColor fill = AppTheme::cardOf(context);
    if (hover) {
        fill = colour;
        fill.setAlphaF(0.10f);
    }
    p.setPen(QPen(AppTheme::borderOf(context), 1));
    p.setBrush(fill);
    p.drawPath(clip);
    // Set after the outline is drawn, so that the border is not cut, and before the shade and the
    // top stripe, which would otherwise show square corners.
    p.setClipPath(clip);
    const QString countText = QString::number(tile->count) + QStringLiteral(" art.");
    if (photoBody) {
        CellMirror::drawUpright(p, card, [&](QPainter& q, const QRectF& at) { ProductImageWidget::paintCover(q, at, source.pixmap(photo), 14); });
        // Clear down to 42 % of the height, then darkening to an alpha of 173 out of 255 at the
        // bottom, where the white name is written over the photo.
        QLinearGradient shade(card.topLeft(), card.bottomLeft());
        shade.setColorAt(0.42, QColor(0, 0, 0, 0));
        shade.setColorAt(1.0, QColor(0, 0, 0, 173));
        p.fillRect(card, shade);
    }
    p.fillRect(QRectF(card.left(), card.top(), card.width(), 4), colour);
    p.setClipping(false);
    // The top inset is 14 because the coloured stripe takes 4 of it, leaving 10 below.
    const QRectF inner = card.adjusted(12, 14, -12, -12);
    if (tile->isBack) {
        const QRectF box(inner.left(), inner.top(), 44, 44);
        QColor tint = colour;
        tint.setAlphaF(0.14f);
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawRoundedRect(box, 10, 10);
        p.setFont(icons);
        p.setPen(colour);
        CellMirror::drawText(p, box, Qt::AlignCenter, MaterialIcons::named(CellMirror::directional(QStringLiteral("arrow_back"))).text());
        p.setFont(bold);
        p.setPen(AppTheme::textOf(context));
        CellMirror::drawText(p, QRectF(inner.left(), inner.bottom() - 40, inner.width(), 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Retour"));
        p.setFont(small);
        p.setPen(AppTheme::textMutedOf(context));
        CellMirror::drawText(p, QRectF(inner.left(), inner.bottom() - 20, inner.width(), 20), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(small).elidedText(tile->subtitle, Qt::ElideRight, inner.width()));
        // This branch leaves early, so it needs its own restore() to match the save() above.
        p.restore();
        return;
    }
    // Count pill, top right.
    QFont countFont = small;
    countFont.setBold(true);
    // Measured in the bold font it is drawn with, plus 7 on each side: a text 40 wide gives a pill
    // of 54.
    const double pillWidth = QFontMetricsF(countFont).horizontalAdvance(countText) + 14;
    const QRectF pill(inner.right() - pillWidth, inner.top(), pillWidth, 22);
    p.setPen(Qt::NoPen);
    p.setBrush(photoBody ? QColor(0, 0, 0, 138) : AppTheme::chipBgOf(context));
    p.drawRoundedRect(pill, 11, 11);
    p.setFont(countFont);
    p.setPen(photoBody ? QColor(Qt::white) : AppTheme::textMutedOf(context));
    CellMirror::drawText(p, pill, Qt::AlignCenter, countText);
    const QColor nameInk = photoBody ? QColor(Qt::white) : AppTheme::textOf(context);
    if (!photoBody) {
        const QRectF box(inner.left(), inner.top(), 44, 44);
        QColor tint = colour;
        tint.setAlphaF(0.14f);
        p.setBrush(tint);
        p.drawRoundedRect(box, 10, 10);
        p.setFont(icons);
        QColor iconInk = colour;
        // On a dark theme each channel moves 28 % of the way to white: 0.5 becomes 0.5 + 0.5 *
        // 0.28 = 0.64.
        if (AppTheme::isDarkContext(context))
            iconInk = QColor::fromRgbF(iconInk.redF() + (1 - iconInk.redF()) * 0.28f, iconInk.greenF() + (1 - iconInk.greenF()) * 0.28f,
                                       iconInk.blueF() + (1 - iconInk.blueF()) * 0.28f);
        p.setPen(iconInk);
        CellMirror::drawText(p, box, Qt::AlignCenter, AppTheme::categoryIconFor(tile->name).text());
    }
    // The 24 taken off the width hold the 20-wide arrow at the right and a gap of 4.
    const QRectF nameRect(inner.left(), inner.bottom() - 42, inner.width() - 24, 42);
    p.setFont(bold);
    p.setPen(nameInk);
    const QFontMetricsF metrics(bold);
    QString name = tile->name;
    // The name may wrap onto two lines, so it is shortened only beyond two widths. At a width of
    // 120, a name over 240 is cut to 230; the 10 are slack for the space lost where a line breaks.
    if (metrics.horizontalAdvance(name) > nameRect.width() * 2)
        name = metrics.elidedText(name, Qt::ElideRight, nameRect.width() * 2 - 10);
    CellMirror::drawText(p, nameRect, Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, name);
    icons.setPixelSize(18);
    p.setFont(icons);
    CellMirror::drawText(p, QRectF(inner.right() - 20, inner.bottom() - 20, 20, 20), Qt::AlignCenter,
               MaterialIcons::named(CellMirror::directional(QStringLiteral("arrow_forward"))).text());
    p.restore();
}
