/*
 * Shows image candidates as square tiles, three to a row. The model holds the list and the chosen
 * row and serves them through roles; the delegate reads those roles and fetches the picture from
 * ProductImageSource by its URL. When that source reports a changed image, the model marks the
 * matching rows as changed and the view repaints them. The tile size comes from the grid, which is
 * why the delegate has to be given an OnlineImageCandidateGrid as its view.
 */
#include "views/management/online_image_search_grid.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollBar>

#include "config/app_theme.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/product_image_widget_source.h"

using namespace CartViews;

namespace {

constexpr int kColumns = 3;
// The gap is not left between the cells. The delegate insets each tile by half of it on every
// side, so two neighbours end up 10 px apart.
constexpr int kGap = 10;

} // namespace

OnlineImageCandidateModel::OnlineImageCandidateModel(QObject* parent)
    : QAbstractListModel(parent)
{
    connect(&ProductImageSource::instance(), &ProductImageSource::imageChanged, this, &OnlineImageCandidateModel::onImageChanged);
}

void OnlineImageCandidateModel::setCandidates(const QList<OnlineImageCandidate>& candidates, int selected)
{
    // The list and the chosen row change together inside the reset, so the view does not read a
    // new list with an old row.
    beginResetModel();
    _candidates.assign(candidates.cbegin(), candidates.cend());
    _selected = selected;
    endResetModel();
}

void OnlineImageCandidateModel::setSelected(int row)
{
    if (row == _selected)
        return;
    const int previous = _selected;
    _selected = row;
    // Only the tile that loses the mark and the one that gains it are redrawn. -1 means no choice
    // and is skipped: going from -1 to 2 signals row 2 alone.
    for (int r : {previous, row})
        if (r >= 0 && r < rowCount())
            emit dataChanged(index(r), index(r));
}

int OnlineImageCandidateModel::rowCount(const QModelIndex& parent) const
{
    // A flat list has no children, so a valid parent gets 0, as Qt expects of list models.
    return parent.isValid() ? 0 : int(_candidates.size());
}

QVariant OnlineImageCandidateModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const OnlineImageCandidate& c = _candidates.at(size_t(index.row()));
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return c.title.isEmpty() ? c.source : c.title;
    case thumbnailRole:
        return c.thumbnailUrl;
    case sourceRole:
        return c.source;
    case isFirstRole:
        return index.row() == 0;
    case isSelectedRole:
        return index.row() == _selected;
    default:
        return {};
    }
}

void OnlineImageCandidateModel::onImageChanged(const QString& url)
{
    // Goes on after a match, since several candidates may share a thumbnail URL.
    for (int r = 0; r < rowCount(); ++r)
        if (_candidates.at(size_t(r)).thumbnailUrl == url)
            emit dataChanged(index(r), index(r));
}

OnlineImageCandidateDelegate::OnlineImageCandidateDelegate(QWidget* view)
    : QStyledItemDelegate(view)
    , _view(view)
{
}

QSize OnlineImageCandidateDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // The cast is unchecked, so the widget passed to the constructor must be the grid.
    const int side = static_cast<OnlineImageCandidateGrid*>(_view)->tileSize();
    return {side, side};
}

void OnlineImageCandidateDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // A cell of 150 px gives a tile of 140, with 5 px free on each side.
    const QRectF tile = QRectF(option.rect).adjusted(kGap / 2.0, kGap / 2.0, -kGap / 2.0, -kGap / 2.0);
    const bool first = index.data(OnlineImageCandidateModel::isFirstRole).toBool();
    const bool selected = index.data(OnlineImageCandidateModel::isSelectedRole).toBool();
    const QColor green = AppTheme::outcomeColor(AppTheme::Outcome::success);
    const QColor amber = AppTheme::outcomeColor(AppTheme::Outcome::warning);
    QPainterPath clip;
    clip.addRoundedRect(tile, 10, 10);
    painter->fillPath(clip, AppTheme::panelRecessedOf(_view));

    const QString url = index.data(OnlineImageCandidateModel::thumbnailRole).toString();
    ProductImageSource& images = ProductImageSource::instance();
    const ProductImageSource::State state = images.state(url);
    if (state == ProductImageSource::State::ready) {
        const QPixmap picture = images.pixmap(url);
        // Leaves at least 4 px around the picture and keeps its proportions: in a 140 px tile, one
        // of 400 x 200 is drawn at 132 x 66.
        const QSizeF fitted = QSizeF(picture.size()).scaled(tile.size() - QSizeF(8, 8), Qt::KeepAspectRatio);
        const QRectF target(tile.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        painter->setClipPath(clip);
        painter->drawPixmap(target, picture, QRectF(picture.rect()));
        painter->setClipping(false);
    } else {
        painter->setFont(iconFont(30));
        painter->setPen(AppTheme::textMutedOf(_view));
        painter->drawText(tile, Qt::AlignCenter,
                          iconText(state == ProductImageSource::State::failed ? QStringLiteral("error_outline") : QStringLiteral("image")));
    }

    // The source along the bottom edge, on a dark strip.
    const QRectF strip(tile.left(), tile.bottom() - 24, tile.width(), 24);
    painter->setClipPath(clip);
    painter->fillRect(strip, QColor(0, 0, 0, 160));
    // Clipping ends before the border is drawn. The border runs along the clip path itself, and
    // the outer half of its stroke would otherwise be cut off.
    painter->setClipping(false);
    QFont font = _view->font();
    font.setPixelSize(11);
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(Qt::white);
    const QString source = index.data(OnlineImageCandidateModel::sourceRole).toString();
    // The 12 px taken off the width match the 6 px inset at both ends, so the shortened text fits
    // its rectangle.
    painter->drawText(strip.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeading,
                      painter->fontMetrics().elidedText(source.isEmpty() ? QStringLiteral("Web") : source, Qt::ElideRight, int(strip.width()) - 12));

    // Being chosen outranks being first: the first tile turns green when selected but keeps its
    // badge.
    const QColor border = selected ? green : first ? amber : AppTheme::borderOf(_view);
    painter->setPen(QPen(border, selected ? 4 : first ? 2.5 : 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(clip);

    if (first) {
        const QRectF badge(tile.left() + 6, tile.top() + 6, 58, 22);
        painter->setPen(Qt::NoPen);
        painter->setBrush(amber);
        painter->drawRoundedRect(badge, 11, 11);
        painter->setPen(Qt::white);
        painter->setFont(iconFont(13));
        painter->drawText(badge.adjusted(6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, iconText(QStringLiteral("star")));
        painter->setFont(font);
        painter->drawText(badge.adjusted(22, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Top"));
    }
    if (selected) {
        const QRectF mark(tile.right() - 30, tile.top() + 6, 24, 24);
        painter->setPen(Qt::NoPen);
        painter->setBrush(green);
        painter->drawEllipse(mark);
        painter->setPen(Qt::white);
        painter->setFont(iconFont(16));
        painter->drawText(mark, Qt::AlignCenter, iconText(QStringLiteral("check")));
    }
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(AppTheme::accentBlueOf(_view), 1, Qt::DashLine));
        // The focus frame lies 3 px outside the tile, which still falls within the 5 px margin of
        // its own cell.
        painter->drawRoundedRect(tile.adjusted(-3, -3, 3, 3), 12, 12);
    }
    // The view uses one painter for all its tiles, so the pen, font and hints set here must not
    // leak into the next.
    painter->restore();
}

OnlineImageCandidateGrid::OnlineImageCandidateGrid(QWidget* parent)
    : QListView(parent)
{
    setObjectName(QStringLiteral("onlineImageSearchGrid"));
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    // The choice is kept in the model and painted by the delegate, so the view's own selection is
    // off. Clicks are still signalled.
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    // Only the base goes transparent: the theme reads light or dark from the window colour.
    QPalette clear = palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    setPalette(clear);
}

int OnlineImageCandidateGrid::tileSize() const
{
    // The scroll bar's room is always kept, so that its coming and going does not move the tiles.
    const int width = contentsRect().width() - verticalScrollBar()->sizeHint().width() - 2;
    // With 500 px of content and a 16 px scroll bar, 482 px remain and each tile gets 160. The
    // floor of 90 applies once less than 270 px remain.
    return std::max(90, width / kColumns);
}

void OnlineImageCandidateGrid::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // Cells and size hints both come from tileSize(), so they agree. The layout is then redone
    // because the number of pixels per column has changed with the width.
    setGridSize(QSize(tileSize(), tileSize()));
    doItemsLayout();
}
