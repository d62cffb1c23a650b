/*
 * Lays out the dish cards and turns taps and keys into productChosen. A new look, new products and
 * a resize all end in relayout(), which computes the metrics, hands the card size to the delegate
 * and sets the viewport margins. The delegate also says which part of a card a point falls in, so
 * painting and hit testing share one geometry. A tap counts when press and release land on the
 * same card.
 */
#include "views/kiosk/kiosk_catalog_grid.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "views/kiosk/kiosk_catalog_model.h"
#include "views/kiosk/kiosk_product_card_delegate.h"
#include "views/kiosk/kiosk_touch_list.h"

// For 800 pixels, neither editorial nor compact: the margin of 22 leaves 756, hence 3 columns; the
// cards are (756 - 2 * 18) / 3 = 240 wide and 240 * 11 / 16 + 160 = 325 high.
KioskCatalogGrid::Metrics KioskCatalogGrid::metricsFor(double availableWidth, bool editorial, bool compact)
{
    Metrics m;
    m.margin = compact ? 14 : 22;
    m.usableWidth = qBound(200.0, availableWidth - 2 * m.margin, 4000.0);
    const double u = m.usableWidth;
    if (editorial) {
        m.columns = u >= 860 ? 2 : 1;
        m.spacing = 16;
        m.cellWidth = (u - (m.columns - 1) * m.spacing) / m.columns;
        m.cellHeight = m.columns == 1 ? 164 : 172;
        return m;
    }
    m.columns = u >= 1160 ? 4 : u >= 680 ? 3 : u >= 340 ? 2 : 1;
    m.spacing = compact ? 12 : 18;
    m.cellWidth = (u - (m.columns - 1) * m.spacing) / m.columns;
    m.cellHeight = m.cellWidth * 11.0 / 16.0 + (m.cellWidth >= 210 ? 160 : 148);
    return m;
}

KioskCatalogGrid::KioskCatalogGrid(QWidget* parent)
    : QListView(parent)
    , _model(new KioskCatalogModel(this))
    , _delegate(new KioskProductCardDelegate(this))
{
    setObjectName(QStringLiteral("kioskProductGrid"));
    setModel(_model);
    setItemDelegate(_delegate);
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setWrapping(true);
    setFlow(QListView::LeftToRight);
    setUniformItemSizes(true);
    setSpacing(0);
    setUpKioskTouchList(this);
    setMouseTracking(true);
    setAutoFillBackground(false);
}

void KioskCatalogGrid::setLook(const RestaurantVisualIdentity& identity, const KioskPalette& palette, bool editorial, bool compact)
{
    // Starts from the delegate's current look to keep the card size and spacing that relayout()
    // put there.
    KioskProductCardDelegate::Look look = _delegate->look();
    look.identity = identity;
    look.palette = palette;
    look.editorial = editorial;
    _delegate->setLook(look);
    _editorial = editorial;
    _compact = compact;
    relayout();
}

void KioskCatalogGrid::setProducts(const QList<Product>& products)
{
    _model->setProducts(products);
    relayout();
}

void KioskCatalogGrid::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    relayout();
}

void KioskCatalogGrid::relayout()
{
    // Uses the widget's width, not the viewport's, which the margins set below change; the result
    // therefore does not feed back into itself. At 800 pixels the viewport is 800 - 22 - 2 = 776
    // wide for three cells of 258, or 774.
    const Metrics m = metricsFor(width(), _editorial, _compact);
    KioskProductCardDelegate::Look look = _delegate->look();
    const QSize card(int(m.cellWidth), int(m.cellHeight));
    const bool changed = look.cardSize != card || look.spacing != m.spacing || m.margin != _metrics.margin;
    _metrics = m;
    look.cardSize = card;
    look.spacing = m.spacing;
    _delegate->setLook(look);
    // Each cell carries the spacing after its card: the right margin gives the last one back.
    // The list wraps a row that fills its viewport exactly: two pixels of slack keep the row.
    setViewportMargins(m.margin, 0, qMax(0, m.margin - m.spacing - 2), qMax(0, m.margin - m.spacing));
    if (changed)
        doItemsLayout();
    viewport()->update();
}

QPoint KioskCatalogGrid::customizePoint(int row) const
{
    const QRect cell = visualRect(_model->index(row));
    return _delegate->customizeRect(_delegate->cardRect(cell), layoutDirection()).center().toPoint();
}

QPoint KioskCatalogGrid::addPoint(int row) const
{
    const QRect cell = visualRect(_model->index(row));
    return _delegate->addRect(_delegate->cardRect(cell), layoutDirection()).center().toPoint();
}

void KioskCatalogGrid::mousePressEvent(QMouseEvent* event)
{
    // A persistent index follows the model: it turns invalid if the rows are reset before the
    // release, and the tap is then dropped.
    _pressed = indexAt(event->position().toPoint());
    QListView::mousePressEvent(event);
}

void KioskCatalogGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QListView::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    if (event->button() != Qt::LeftButton || !index.isValid() || index != _pressed)
        return;
    _pressed = QPersistentModelIndex();
    const Product* product = _model->productAt(index);
    if (!product)
        return;
    const KioskProductCardDelegate::Zone zone = _delegate->zoneAt(visualRect(index), at, layoutDirection());
    if (zone == KioskProductCardDelegate::Zone::none)
        return;
    // The pointer leads into the model's list, which a slot may replace through setProducts()
    // while the signal is being handled; the copy outlives that.
    const Product chosen = *product;
    emit productChosen(chosen, zone == KioskProductCardDelegate::Zone::customize);
}

void KioskCatalogGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        // With no current card productAt() gives null and the key goes on to QListView.
        if (const Product* product = _model->productAt(currentIndex())) {
            const Product chosen = *product;
            emit productChosen(chosen, false);
            return;
        }
    }
    QListView::keyPressEvent(event);
}
