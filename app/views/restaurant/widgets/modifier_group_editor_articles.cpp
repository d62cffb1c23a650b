/*
 * Lists products to tick and paints a row for each. The editor passes the filtered products and
 * the chosen ids together through setRows; the delegate reads label, details, price and tick back
 * through the model's roles and keeps no state but the widget it takes its colours from. A tick is
 * changed by the editor, not here: it alters its own list of ids and calls setRows again.
 */
#include "views/restaurant/widgets/modifier_group_editor_articles.h"

#include <QPainter>
#include <QPainterPath>

#include "config/app_theme.h"
#include "views/management/management_card_painter.h"
#include "views/management/product_form_fields.h"
#include "views/widgets/cart_panel_support.h"

using ManagementCardPainter::pixelFont;
using ManagementCardPainter::shown;

namespace {

// The editor computes its list's height from 56 a row, so the two must change together.
constexpr int kRowHeight = 56;

} // namespace

void ModifierGroupEditorArticleModel::setRows(const QList<Product>& rows, const QList<qint64>& chosen)
{
    // The reset makes the view drop its current index; a caller that wants to keep the focused row
    // has to find it again by productIdRole afterwards.
    beginResetModel();
    _rows = rows;
    _chosen = chosen;
    endResetModel();
}

int ModifierGroupEditorArticleModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant ModifierGroupEditorArticleModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size())
        return {};
    const Product& p = _rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return p.label;
    case chosenRole:
        return _chosen.contains(p.id);
    case detailsRole:
        // The ref is trimmed only for the test: category Boissons with ref B12 reads "Boissons ·
        // B12", and a blank ref leaves the category without a separator.
        return p.ref.trimmed().isEmpty() ? p.category : p.category + QStringLiteral(" · ") + p.ref;
    case priceRole:
        return AppTheme::formatCurrency(p.priceTtc);
    case productIdRole:
        return p.id;
    default:
        return {};
    }
}

ModifierGroupEditorArticleDelegate::ModifierGroupEditorArticleDelegate(QWidget* theme, QObject* parent)
    : QStyledItemDelegate(parent)
    , _theme(theme)
{
}

QSize ModifierGroupEditorArticleDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(index);
    return {std::max(option.rect.width(), 0), kRowHeight};
}

void ModifierGroupEditorArticleDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The guarded pointer turns null when the theme widget is destroyed; the painted view then
    // supplies the colours.
    const QWidget* theme = _theme ? _theme.data() : option.widget;
    const bool chosen = index.data(ModifierGroupEditorArticleModel::chosenRole).toBool();
    const QColor violet = ProductFormFields::violetOf(theme);
    const QRect row = option.rect;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // With the painter's direction set, AlignLeft and AlignRight in drawText swap sides on a
    // right-to-left row. Positions below are worked out from the left, then passed through shown.
    p->setLayoutDirection(option.direction);
    if (chosen)
        p->fillRect(row, CartViews::withAlpha(violet, 0.07));
    // A thin divider under every row; the focused row of a focused list is ringed.
    p->setPen(AppTheme::borderOf(theme));
    p->drawLine(row.bottomLeft(), row.bottomRight());
    if ((option.state & QStyle::State_HasFocus) && option.widget && option.widget->hasFocus()) {
        p->setPen(QPen(AppTheme::accentBlueOf(theme), 2));
        p->setBrush(Qt::NoBrush);
        p->drawRoundedRect(QRectF(row).adjusted(1, 1, -1, -1), 6, 6);
    }

    const int left = row.left() + 10;
    const QRect box = shown(option, QRect(left, row.center().y() - 11, 22, 22));
    p->setPen(QPen(chosen ? violet : AppTheme::borderStrongOf(theme), 2));
    p->setBrush(chosen ? violet : Qt::transparent);
    p->drawRoundedRect(QRectF(box).adjusted(1, 1, -1, -1), 5, 5);
    if (chosen) {
        // For a box from x 10 to 31 the tick runs through 16, 20 and 26.
        QPainterPath tick;
        tick.moveTo(box.left() + 6, box.center().y() + 1);
        tick.lineTo(box.left() + 10, box.center().y() + 5);
        tick.lineTo(box.right() - 5, box.top() + 7);
        p->setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p->setBrush(Qt::NoBrush);
        p->drawPath(tick);
    }

    const QFont digits = CartViews::figuresFont(option.font, 14, true);
    // Isolated left to right: a right-to-left row would otherwise put the currency first.
    const QString price = QChar(0x2066) + index.data(ModifierGroupEditorArticleModel::priceRole).toString() + QChar(0x2069);
    const int priceWidth = QFontMetrics(digits).horizontalAdvance(price) + 4;
    const QRect priceRect = shown(option, QRect(row.right() - 12 - priceWidth, row.top(), priceWidth, row.height()));
    p->setFont(digits);
    p->setPen(AppTheme::textOf(theme));
    p->drawText(priceRect, Qt::AlignVCenter | Qt::AlignRight, price);

    const int textLeft = left + 22 + 12;
    // What remains between the tick box and the price. With a row from 0 to 499 and a priceWidth
    // of 60 it is 499 - 12 - 60 - 12 - 44 = 371; a row too narrow gives 0 rather than a negative
    // width.
    const int textWidth = std::max(0, row.right() - 12 - priceWidth - 12 - textLeft);
    const QFont nameFont = pixelFont(option.font, 14, chosen);
    p->setFont(nameFont);
    p->setPen(AppTheme::textOf(theme));
    const QRect nameRect = shown(option, QRect(textLeft, row.top() + 8, textWidth, 20));
    p->drawText(nameRect, Qt::AlignVCenter | Qt::AlignLeft,
                QFontMetrics(nameFont).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textWidth));
    const QFont smallFont = pixelFont(option.font, 12, false);
    p->setFont(smallFont);
    p->setPen(AppTheme::textMutedOf(theme));
    const QRect detailsRect = shown(option, QRect(textLeft, row.top() + 29, textWidth, 18));
    p->drawText(detailsRect, Qt::AlignVCenter | Qt::AlignLeft,
                QFontMetrics(smallFont).elidedText(index.data(ModifierGroupEditorArticleModel::detailsRole).toString(), Qt::ElideRight, textWidth));
    p->restore();
}
