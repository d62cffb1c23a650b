#include "views/management/options_manager_option_delegate.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>

#include "config/app_theme.h"
#include "views/management/management_card_painter.h"
#include "views/management/options_manager_option_model.h"
#include "views/management/options_manager_text_painter.h"

using namespace ManagementCardPainter;

namespace {

constexpr int kGap = 4;
constexpr int kRowHeight = 70;
constexpr int kIcon = 40;

} // namespace

OptionsManagerOptionDelegate::OptionsManagerOptionDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QSize OptionsManagerOptionDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {std::max(260, option.rect.width()), kRowHeight + 2 * kGap};
}

QList<QRect> OptionsManagerOptionDelegate::actionRects(const QRect& rowRect) const
{
    const QRect card = rowRect.adjusted(0, kGap, 0, -kGap);
    const int top = card.center().y() - kButton / 2 + 1;
    const int right = card.right() - 12 + 1;
    return {QRect(right - 2 * kButton - 6, top, kButton, kButton), QRect(right - kButton, top, kButton, kButton)};
}

QString OptionsManagerOptionDelegate::tooltipOf(Action action)
{
    return action == Action::edit ? QStringLiteral("Modifier cette option") : QStringLiteral("Supprimer cette option");
}

void OptionsManagerOptionDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QWidget* theme = _themeContext ? _themeContext.data() : option.widget;
    p->save();
    const QRect card = paintCard(p, option, theme, kGap);
    const QList<QRect> buttons = actionRects(option.rect);
    const bool paid = index.data(OptionsManagerOptionModel::PaidRole).toBool();

    const QRect icon(card.left() + 12, card.center().y() - kIcon / 2 + 1, kIcon, kIcon);
    paintButton(p, option, icon, paid ? AppTheme::primaryGreenOf(theme) : AppTheme::accentBlueOf(theme),
                paid ? QStringLiteral("add") : QStringLiteral("check"));

    QFont priceFont = option.font;
    priceFont.setPixelSize(14);
    priceFont.setBold(paid);
    const QString price = index.data(OptionsManagerOptionModel::PriceTextRole).toString();
    const int left = icon.right() + 13;
    const int room = buttons.first().left() - 12 - left;
    const int priceWidth = std::min(QFontMetrics(priceFont).horizontalAdvance(price) + 4, std::max(60, room / 2));
    const QRect priceRect(buttons.first().left() - 12 - priceWidth, card.top(), priceWidth, card.height());
    p->setFont(priceFont);
    p->setPen(paid ? AppTheme::primaryGreenOf(theme) : AppTheme::textMutedOf(theme));
    OptionsManagerTextPainter::line(p, option, priceRect, false, QFontMetrics(priceFont).elidedText(price, Qt::ElideRight, priceWidth));

    const int textWidth = std::max(24, priceRect.left() - 12 - left);
    QStringList badges;
    QList<QColor> colours;
    if (index.data(OptionsManagerOptionModel::DefaultRole).toBool()) {
        badges << QStringLiteral("Par défaut");
        colours << AppTheme::accentBlueOf(theme);
    }
    if (const qint64 maxQty = index.data(OptionsManagerOptionModel::MaxQtyRole).toLongLong(); maxQty > 1) {
        badges << QStringLiteral("Qté max : ") + QString::number(maxQty);
        colours << AppTheme::accentOrangeOf(theme);
    }
    QFont nameFont = option.font;
    nameFont.setPixelSize(15);
    nameFont.setBold(true);
    const int nameTop = badges.isEmpty() ? card.center().y() - 11 + 1 : card.top() + 11;
    p->setFont(nameFont);
    p->setPen(AppTheme::textOf(theme));
    OptionsManagerTextPainter::line(p, option, QRect(left, nameTop, textWidth, 22), true,
                                    QFontMetrics(nameFont).elidedText(index.data(OptionsManagerOptionModel::NameRole).toString(), Qt::ElideRight, textWidth));
    const QFont chips = chipFont(option.font);
    int x = left;
    for (int i = 0; i < badges.size(); ++i) {
        const int width = std::min(chipWidth(badges.at(i), option.font, 16), left + textWidth - x);
        if (width < 24)
            break;
        OptionsManagerTextPainter::chip(p, option, QRect(x, nameTop + 27, width, 20),
                                        QFontMetrics(chips).elidedText(badges.at(i), Qt::ElideRight, width - 8), colours.at(i), chips);
        x += width + 6;
    }

    paintButton(p, option, buttons.at(0), AppTheme::accentBlueOf(theme), QStringLiteral("edit"));
    paintButton(p, option, buttons.at(1), AppTheme::accentRedOf(theme), QStringLiteral("delete"));
    p->restore();
}

bool OptionsManagerOptionDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                               const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const std::optional<QPoint> pos = leftRelease(event);
    const int hit = pos ? buttonAt(option, actionRects(option.rect), *pos) : -1;
    if (hit < 0)
        return false;
    emit actionTriggered(index.row(), hit == 0 ? Action::edit : Action::remove);
    return true;
}

bool OptionsManagerOptionDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                             const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const int hit = buttonAt(option, actionRects(option.rect), event->pos());
    showTip(event, view, hit == 0 ? tooltipOf(Action::edit) : hit == 1 ? tooltipOf(Action::remove) : QString());
    return true;
}
