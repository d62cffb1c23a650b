/*
 * Serves search suggestions as rows that hold positions into the catalogue's product list, and
 * paints each one with a stock badge, label, reference and price. setMatches records the positions
 * with the layout number and product ids of that moment. Both data and the delegate's paint then
 * reach the product through productAt, which answers null once the layout or the id disagrees. The
 * row count does not follow that check, so outdated rows stay in the list but come out blank until
 * setMatches or clear resets the model.
 */
#include "views/widgets/standard_order_view_suggestion_model.h"

#include <QPainter>

#include <cmath>

#include "config/app_theme.h"
#include "providers/catalog_provider.h"
#include "views/widgets/cell_mirror.h"
#include "utils/material_icons.h"

StandardOrderSuggestionModel::StandardOrderSuggestionModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

// A valid parent is a row of this flat list, and a row has no children, so it must report zero.
int StandardOrderSuggestionModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_positions.size());
}

QVariant StandardOrderSuggestionModel::data(const QModelIndex& index, int role) const
{
    const Product* product = productAt(index.row());
    if (!product || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return QVariant();
    return product->label;
}

void StandardOrderSuggestionModel::setMatches(const CatalogProvider& catalog, QList<qsizetype> positions)
{
    // Positions, ids and layout change together inside the reset, so a view cannot read a row
    // count from one set and ids from another.
    beginResetModel();
    _catalog = &catalog;
    _layout = catalog.productLayout();
    _positions = std::move(positions);
    _ids.resize(_positions.size());
    // QList::at needs an index in range, so the positions must have been computed against the
    // catalogue's list as it stands now.
    for (qsizetype row = 0; row < _positions.size(); ++row)
        _ids[row] = catalog.productList().at(_positions.at(row)).id;
    endResetModel();
}

void StandardOrderSuggestionModel::clear()
{
    beginResetModel();
    // A null catalogue is enough to make isCurrent false, so the old layout number can stay.
    _catalog = nullptr;
    _positions.clear();
    _ids.clear();
    endResetModel();
}

bool StandardOrderSuggestionModel::isCurrent() const
{
    // The QPointer turns null when the provider is destroyed, so a dead catalogue also counts as
    // not current.
    return _catalog && _catalog->productLayout() == _layout;
}

const Product* StandardOrderSuggestionModel::productAt(int row) const
{
    if (!isCurrent() || row < 0 || row >= _positions.size())
        return nullptr;
    const QList<Product>& products = _catalog->productList();
    // The id is a second check behind the layout: if position 7 was matched as id 42 and now holds
    // id 43, the row gives null rather than another product.
    const qsizetype at = _positions.at(row);
    if (at < 0 || at >= products.size() || products.at(at).id != _ids.at(row))
        return nullptr;
    // This points into the catalogue's own list, so use it at once and do not keep it across a
    // catalogue change.
    return &products.at(at);
}

StandardOrderSuggestionDelegate::StandardOrderSuggestionDelegate(const QWidget* themeContext, QObject* parent)
    : QStyledItemDelegate(parent)
    , _themeContext(themeContext)
{
}

QString StandardOrderSuggestionDelegate::stockText(const Product& product)
{
    // A stock of 12.0 reads "Stock: 12" and 2.5 reads "Stock: 2.50"; a service skips the figure.
    if (product.isService)
        return QStringLiteral("Service");
    const double stock = product.stockReel;
    return QStringLiteral("Stock: ") + (stock == std::round(stock) ? QString::number(qint64(stock)) : QString::number(stock, 'f', 2));
}

QSize StandardOrderSuggestionDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The fixed height has to hold what paint draws: the text starts 8 down and takes 20 + 18,
    // ending at 46 of the 56.
    return QSize(option.rect.width(), 56);
}

void StandardOrderSuggestionDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The cast needs the suggestion model itself; behind a proxy model it would give null and the
    // row would stay empty.
    const auto* model = qobject_cast<const StandardOrderSuggestionModel*>(index.model());
    const Product* product = model ? model->productAt(index.row()) : nullptr;
    if (!product)
        return;
    const QWidget* context = _themeContext;
    QPainter& p = *painter;
    // The view reuses this painter for the next rows, so its state is put back at the end; the
    // early return above comes before the save, which keeps the pair balanced.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF rect(option.rect);
    // Under Arabic the row mirrors: stock badge at the right, price at the left.
    const CellMirror mirror(p, rect, option.direction == Qt::RightToLeft);
    if (option.state & (QStyle::State_MouseOver | QStyle::State_Selected)) {
        QColor hover = AppTheme::accentBlueOf(context);
        hover.setAlphaF(0.08f);
        p.fillRect(rect, hover);
    }
    // With the default threshold of 5, a stock of 0 is red, 5 is orange and 6 is green. A service
    // is neither out nor low, so it stays green.
    const bool out = !product->isService && product->stockReel <= 0;
    const bool low = !product->isService && product->stockReel > 0 && product->stockReel <= double(_lowStockThreshold);
    const QColor status = out ? AppTheme::accentRedOf(context) : low ? AppTheme::accentOrangeOf(context) : AppTheme::primaryGreenOf(context);
    const QRectF badge(rect.left() + 12, rect.center().y() - 15, 30, 30);
    QColor fill = status;
    fill.setAlphaF(0.15f);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(badge);
    QFont icons(MaterialIcons::fontFamily());
    icons.setPixelSize(16);
    p.setFont(icons);
    p.setPen(status);
    CellMirror::drawText(p, badge, Qt::AlignCenter, MaterialIcons::named(QStringLiteral("qr_code")).text());

    QFont bold = context ? context->font() : QFont();
    bold.setPixelSize(14);
    bold.setBold(true);
    QFont small = bold;
    small.setPixelSize(12);
    small.setBold(false);
    const QString price = AppTheme::formatCurrency(product->priceTtc);
    const double priceWidth = QFontMetricsF(bold).horizontalAdvance(price);
    // The label gets what the badge and the price leave. In a row 400 wide with a price of 60, the
    // badge ends at 42, the text runs from 52 to 314 and the price starts at 328.
    const QRectF text(badge.right() + 10, rect.top() + 8, rect.right() - badge.right() - 24 - priceWidth - 12, rect.height() - 16);
    p.setFont(bold);
    p.setPen(AppTheme::textOf(context));
    CellMirror::drawText(p, QRectF(text.left(), text.top(), text.width(), 20), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(bold).elidedText(product->label, Qt::ElideRight, text.width()));
    p.setFont(small);
    p.setPen(out || low ? status : AppTheme::textMutedOf(context));
    CellMirror::drawText(p, QRectF(text.left(), text.top() + 20, text.width(), 18), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(small).elidedText(QStringLiteral("Réf: ") + product->ref + QStringLiteral(" • ") + stockText(*product),
                                               Qt::ElideRight, text.width()));
    p.setFont(bold);
    p.setPen(AppTheme::textOf(context));
    CellMirror::drawText(p, QRectF(rect.right() - 12 - priceWidth, rect.top(), priceWidth, rect.height()), Qt::AlignRight | Qt::AlignVCenter, price);
    p.setPen(QPen(AppTheme::borderOf(context), 1));
    p.drawLine(rect.bottomLeft(), rect.bottomRight());
    p.restore();
}
