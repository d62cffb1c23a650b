#include "views/management/suppliers_tab_delegate.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "config/app_theme.h"
#include "utils/material_icons.h"
#include "views/management/suppliers_tab_model.h"
#include "views/widgets/cart_panel_support.h"

namespace {

constexpr int kGap = 5; // half of the gap between cards
constexpr int kPad = 14;
constexpr int kButton = 44;
constexpr int kButtonGap = 8;
constexpr int kCardHeight = 72;

void drawChip(QPainter& p, const QRect& rect, const QString& text, const QColor& colour, const QFont& font)
{
    p.setPen(Qt::NoPen);
    p.setBrush(CartViews::withAlpha(colour, 0.14));
    p.drawRoundedRect(rect, 8, 8);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(rect, Qt::AlignCenter, text);
}

} // namespace

SuppliersTabDelegate::SuppliersTabDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QSize SuppliersTabDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {std::max(240, option.rect.width()), kCardHeight + 2 * kGap};
}

QList<QRect> SuppliersTabDelegate::actionRects(const QRect& rowRect) const
{
    const QRect card = rowRect.adjusted(0, kGap, 0, -kGap);
    const int top = card.center().y() - kButton / 2 + 1;
    const int right = card.right() - kPad + 1;
    return {QRect(right - 2 * kButton - kButtonGap, top, kButton, kButton), QRect(right - kButton, top, kButton, kButton)};
}

QString SuppliersTabDelegate::tooltipOf(Action action)
{
    switch (action) {
    case Action::edit:
        return QStringLiteral("Modifier le fournisseur");
    case Action::remove:
        return QStringLiteral("Supprimer le fournisseur");
    default:
        return QString();
    }
}

void SuppliersTabDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QWidget* widget = _themeContext ? _themeContext.data() : option.widget;
    const auto shown = [&](const QRect& r) { return QStyle::visualRect(option.direction, option.rect, r); };
    p->save();
    p->setRenderHint(QPainter::Antialiasing, true);
    p->setLayoutDirection(option.direction);
    const QRect card = option.rect.adjusted(0, kGap, 0, -kGap);
    const bool current = (option.state & QStyle::State_HasFocus) && option.widget && option.widget->hasFocus();
    p->setPen(QPen(current ? AppTheme::accentBlueOf(widget) : AppTheme::borderOf(widget), current ? 2 : 1));
    p->setBrush(AppTheme::cardOf(widget));
    p->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);

    const QList<QRect> buttons = actionRects(option.rect);
    const int textLeft = card.left() + kPad;
    const int textRight = buttons.first().left() - 14;

    QFont base = option.font;
    QFont nameFont = base;
    nameFont.setPixelSize(15);
    nameFont.setBold(true);
    QFont chipFont = base;
    chipFont.setPixelSize(11);
    chipFont.setBold(true);
    const QFontMetrics chipMetrics(chipFont);
    const QString idText = u'#' + QString::number(index.data(SuppliersTabListModel::IdRole).toLongLong());
    const QString code = index.data(SuppliersTabListModel::CodeRole).toString();
    const int idWidth = chipMetrics.horizontalAdvance(idText) + 14;
    const int codeWidth = code.isEmpty() ? 0 : std::min(chipMetrics.horizontalAdvance(code) + 16, 160);
    const QFontMetrics nameMetrics(nameFont);
    const int nameRoom = std::max(24, textRight - textLeft - idWidth - codeWidth - 16);
    const QString name = nameMetrics.elidedText(index.data(SuppliersTabListModel::NameRole).toString(), Qt::ElideRight, nameRoom);
    const QRect nameRect(textLeft, card.top() + kPad, nameMetrics.horizontalAdvance(name) + 2, 22);
    p->setFont(nameFont);
    p->setPen(AppTheme::textOf(widget));
    p->drawText(shown(nameRect), Qt::AlignLeading | Qt::AlignVCenter, name);
    const QRect idChip(nameRect.right() + 8, nameRect.top() + 2, idWidth, 18);
    drawChip(*p, shown(idChip), idText, AppTheme::textMutedOf(widget), chipFont);
    if (!code.isEmpty()) {
        const QRect codeChip(idChip.right() + 6, idChip.top(), codeWidth, 18);
        drawChip(*p, shown(codeChip), chipMetrics.elidedText(code, Qt::ElideRight, codeWidth - 12), AppTheme::accentOrangeOf(widget),
                 chipFont);
    }

    QFont lineFont = base;
    lineFont.setPixelSize(13);
    p->setFont(lineFont);
    p->setPen(AppTheme::textMutedOf(widget));
    const QRect line(textLeft, nameRect.bottom() + 6, std::max(20, textRight - textLeft), 18);
    p->drawText(shown(line), Qt::AlignLeading | Qt::AlignVCenter,
                QFontMetrics(lineFont).elidedText(index.data(SuppliersTabListModel::DetailsRole).toString(), Qt::ElideRight, line.width()));

    QFont iconFont(MaterialIcons::fontFamily());
    iconFont.setPixelSize(20);
    const QColor colours[] = {AppTheme::accentBlueOf(widget), AppTheme::accentRedOf(widget)};
    const char* icons[] = {"edit", "delete"};
    for (int i = 0; i < 2; ++i) {
        const QRectF r = QRectF(shown(buttons.at(i))).adjusted(0.5, 0.5, -0.5, -0.5);
        p->setPen(QPen(CartViews::withAlpha(colours[i], 0.35), 1));
        p->setBrush(CartViews::withAlpha(colours[i], 0.12));
        p->drawRoundedRect(r, 10, 10);
        p->setFont(iconFont);
        p->setPen(colours[i]);
        p->drawText(r, Qt::AlignCenter, MaterialIcons::named(QString::fromLatin1(icons[i])).text());
    }
    p->restore();
}

SuppliersTabDelegate::Action SuppliersTabDelegate::actionAt(const QStyleOptionViewItem& option, QPoint pos) const
{
    const QList<QRect> buttons = actionRects(option.rect);
    if (QStyle::visualRect(option.direction, option.rect, buttons.at(0)).contains(pos))
        return Action::edit;
    if (QStyle::visualRect(option.direction, option.rect, buttons.at(1)).contains(pos))
        return Action::remove;
    return Action::none;
}

bool SuppliersTabDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        const Action action = actionAt(option, mouse->position().toPoint());
        if (action == Action::none)
            return false;
        emit actionTriggered(index.row(), action);
        return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool SuppliersTabDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const Action action = actionAt(option, event->pos());
    if (action == Action::none) {
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(event->globalPos(), tooltipOf(action), view);
    return true;
}
