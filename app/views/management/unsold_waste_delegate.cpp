/*
 * Draws a product row with its quantity controls, turns taps into actions and supplies the inline
 * quantity field. controlRects() is the one source of geometry: painting, hit testing and placing
 * the editor all start from it, so the three stay aligned. Taps leave as actionTriggered and
 * change nothing here, whereas text typed in the editor goes straight to the model through
 * setData(). The lock flag greys the controls and makes tapped() refuse.
 */
#include "views/management/unsold_waste_delegate.h"

#include <QLineEdit>
#include <QPainter>

#include "config/app_theme.h"
#include "views/management/management_card_painter.h"
#include "views/management/unsold_waste_model.h"
#include "views/widgets/cart_panel_support.h"

using namespace ManagementCardPainter;

namespace {

constexpr int kGap = 4;
// With the gap above and below, a row takes 68 + 2 * 4 = 76 pixels; the dialog sizes its list with
// that same 76.
constexpr int kRowHeight = 68;
constexpr int kQtyWidth = 84;
constexpr int kAllWidth = 64;

} // namespace

UnsoldWasteDelegate::UnsoldWasteDelegate(QObject* parent)
    : ManagementCardDelegate(parent, 300, kRowHeight + 2 * kGap)
{
}

QList<QRect> UnsoldWasteDelegate::controlRects(const QRect& rowRect) const
{
    const QRect card = rowRect.adjusted(0, kGap, 0, -kGap);
    // QRect's right() is left + width - 1, hence the + 1 terms. In a row 600 wide starting at 0,
    // right is 599 - 10 + 1 = 590, so "Tout" covers 526 to 589 and leaves 10 pixels free; the
    // other controls are laid out leftwards from it, 6 pixels apart.
    const int top = card.center().y() - kButton / 2 + 1;
    const int right = card.right() - 10 + 1;
    const QRect all(right - kAllWidth, top, kAllWidth, kButton);
    const QRect plus(all.left() - 6 - kButton, top, kButton, kButton);
    const QRect qty(plus.left() - 6 - kQtyWidth, top, kQtyWidth, kButton);
    const QRect minus(qty.left() - 6 - kButton, top, kButton, kButton);
    // The order must stay that of the Action enum, because tapped() casts the position in this
    // list to an Action.
    return {minus, qty, plus, all};
}

void UnsoldWasteDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QWidget* widget = themeOf(option);
    const QColor orange = AppTheme::accentOrangeOf(widget);
    const bool marked = index.data(UnsoldWasteModel::QuantityRole).toDouble() > 0;
    p->save();
    const QRect card = paintCard(p, option, widget, kGap);
    // Drawn after paintCard() so that the translucent tint lies over the card, and before the
    // texts so that it does not veil them.
    if (marked) {
        p->setPen(QPen(CartViews::withAlpha(orange, 0.6), 1.2));
        p->setBrush(CartViews::withAlpha(orange, 0.1));
        p->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
    const QList<QRect> controls = controlRects(option.rect);
    const int left = card.left() + 12;
    // The texts get what the controls leave, from 12 pixels inside the card to 10 pixels before
    // the minus button; a longer label is elided.
    const int width = controls.first().left() - 10 - left;

    p->setFont(pixelFont(option.font, 14, true));
    p->setPen(AppTheme::textOf(widget));
    const QRect title(left, card.top() + 12, width, 20);
    p->drawText(shown(option, title), Qt::AlignVCenter | Qt::AlignLeading,
                QFontMetrics(p->font()).elidedText(index.data(UnsoldWasteModel::LabelRole).toString(), Qt::ElideRight, width));
    p->setFont(pixelFont(option.font, 12, false));
    p->setPen(AppTheme::textMutedOf(widget));
    p->drawText(shown(option, QRect(left, title.bottom() + 4, width, 18)), Qt::AlignVCenter | Qt::AlignLeading,
                index.data(UnsoldWasteModel::StockTextRole).toString());

    const QColor ink = _locked ? AppTheme::textSubtleOf(widget) : AppTheme::textOf(widget);
    paintButton(p, option, controls.at(0), _locked ? ink : AppTheme::accentRedOf(widget), QStringLiteral("remove"));
    paintButton(p, option, controls.at(2), _locked ? ink : AppTheme::primaryGreenOf(widget), QStringLiteral("add"));
    const QRect qty = shown(option, controls.at(1));
    p->setPen(QPen(AppTheme::borderStrongOf(widget), 1));
    p->setBrush(AppTheme::cardOf(widget));
    p->drawRoundedRect(QRectF(qty).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    const QString text = index.data(UnsoldWasteModel::QuantityTextRole).toString();
    p->setFont(CartViews::figuresFont(option.font, 15, true));
    p->setPen(text.isEmpty() ? AppTheme::textSubtleOf(widget) : ink);
    // An empty quantity is drawn as a faint "0", matching the placeholder of the editor that opens
    // in the same place.
    p->drawText(qty, Qt::AlignCenter, text.isEmpty() ? QStringLiteral("0") : text);
    const QRect all = shown(option, controls.at(3));
    p->setPen(Qt::NoPen);
    p->setBrush(_locked ? AppTheme::borderOf(widget) : orange);
    p->drawRoundedRect(all, 10, 10);
    p->setFont(pixelFont(option.font, 13, true));
    p->setPen(Qt::white);
    p->drawText(all, Qt::AlignCenter, QStringLiteral("Tout"));
    p->restore();
}

QWidget* UnsoldWasteDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QStringLiteral("bakery_unsold_qty_") + QString::number(index.data(UnsoldWasteModel::ProductIdRole).toLongLong()));
    field->setAlignment(Qt::AlignCenter);
    field->setPlaceholderText(QStringLiteral("0"));
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    field->setFont(CartViews::figuresFont(field->font(), 15, true));
    // Every keystroke reaches the model, so that the summary follows the typing.
    QAbstractItemModel* model = const_cast<QAbstractItemModel*>(index.model());
    // A model reset, such as a new search, can happen while the field exists. The persistent index
    // then turns invalid and the keystroke is dropped instead of reaching another product's row.
    const QPersistentModelIndex at(index);
    // textEdited fires for user input only, not for setText(), so setEditorData() does not feed
    // back into the model.
    connect(field, &QLineEdit::textEdited, field, [model, at](const QString& text) {
        if (at.isValid())
            model->setData(at, text, Qt::EditRole);
    });
    return field;
}

void UnsoldWasteDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* field = static_cast<QLineEdit*>(editor);
    const QString text = index.data(UnsoldWasteModel::QuantityTextRole).toString();
    // Each keystroke makes the model emit dataChanged, on which the view calls this again. Setting
    // the same text anew would throw the cursor to the end in the middle of typing.
    if (field->text() != text)
        field->setText(text);
}

void UnsoldWasteDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
}

void UnsoldWasteDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    editor->setGeometry(shown(option, controlRects(option.rect).at(1)));
}

bool UnsoldWasteDelegate::tapped(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos)
{
    if (_locked)
        return false;
    const int hit = buttonAt(option, controlRects(option.rect), pos);
    if (hit < 0)
        return false;
    // The hit is the position in controlRects(): 0 is minus, 1 the quantity, 2 plus and 3 all.
    emit actionTriggered(index.row(), Action(hit));
    return true;
}

QString UnsoldWasteDelegate::tipAt(const QStyleOptionViewItem&, const QModelIndex&, QPoint) const
{
    return QString();
}
