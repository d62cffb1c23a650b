/*
 * Draws one option as a row, laid out from both ends: the icon on the left, the buttons and price
 * on the right, and the name with its badges in what remains. Painting and hit testing share
 * actionRects(), so a button reacts where it is drawn. Taps on the buttons leave as
 * actionTriggered; the rest of the row has no action.
 */
#include "views/management/options_manager_option_delegate.h"

#include <algorithm>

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
    : ManagementCardDelegate(parent, 260, kRowHeight + 2 * kGap)
{
}

// Returns edit first and delete second, the order that tapped() and tipAt() rely on.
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
    const QWidget* theme = themeOf(option);
    p->save();
    const QRect card = paintCard(p, option, theme, kGap);
    const QList<QRect> buttons = actionRects(option.rect);
    // One flag drives the icon, its colour, and the weight and colour of the price, so a row reads
    // as paid or included throughout.
    const bool paid = index.data(OptionsManagerOptionModel::PaidRole).toBool();

    // center() rounds down on an even height, which the + 1 makes up for. With a card from 4 to
    // 73, center().y() is 38 and the icon covers 19 to 58, leaving 15 pixels above and below.
    const QRect icon(card.left() + 12, card.center().y() - kIcon / 2 + 1, kIcon, kIcon);
    paintButton(p, option, icon, paid ? AppTheme::primaryGreenOf(theme) : AppTheme::accentBlueOf(theme),
                paid ? QStringLiteral("add") : QStringLiteral("check"));

    const QFont priceFont = pixelFont(option.font, 14, paid);
    const QString price = index.data(OptionsManagerOptionModel::PriceTextRole).toString();
    const int left = icon.right() + 13;
    const int room = buttons.first().left() - 12 - left;
    // The price takes its own width plus 4, up to half the room, though that limit does not drop
    // below 60. With a room of 300, a price 80 wide gets 84 and one 200 wide is cut to 150; with a
    // room of 100 the limit is 60.
    const int priceWidth = std::min(QFontMetrics(priceFont).horizontalAdvance(price) + 4, std::max(60, room / 2));
    const QRect priceRect(buttons.first().left() - 12 - priceWidth, card.top(), priceWidth, card.height());
    p->setFont(priceFont);
    p->setPen(paid ? AppTheme::primaryGreenOf(theme) : AppTheme::textMutedOf(theme));
    OptionsManagerTextPainter::line(p, option, priceRect, false, QFontMetrics(priceFont).elidedText(price, Qt::ElideRight, priceWidth));

    // The name gets what the price leaves, with a floor of 24 so that a narrow row does not
    // produce a zero or negative width.
    const int textWidth = std::max(24, priceRect.left() - 12 - left);
    QList<std::pair<QString, QColor>> badges;
    if (index.data(OptionsManagerOptionModel::DefaultRole).toBool())
        badges.append({QStringLiteral("Par défaut"), AppTheme::accentBlueOf(theme)});
    // A maximum of 1 is the ordinary case and gets no badge.
    if (const qint64 maxQty = index.data(OptionsManagerOptionModel::MaxQtyRole).toLongLong(); maxQty > 1)
        badges.append({QStringLiteral("Qté max : ") + QString::number(maxQty), AppTheme::accentOrangeOf(theme)});
    const QFont nameFont = pixelFont(option.font, 15, true);
    // Without badges the name is centred on the card; with them it moves up to make room. For a
    // card from 4 to 73 the name starts at 28 alone, or at 15 with its badges at 42.
    const int nameTop = badges.isEmpty() ? card.center().y() - 11 + 1 : card.top() + 11;
    p->setFont(nameFont);
    p->setPen(AppTheme::textOf(theme));
    OptionsManagerTextPainter::line(p, option, QRect(left, nameTop, textWidth, 22), true,
                                    QFontMetrics(nameFont).elidedText(index.data(OptionsManagerOptionModel::NameRole).toString(), Qt::ElideRight, textWidth));
    OptionsManagerTextPainter::chips(p, option, {left, nameTop + 27}, left + textWidth, 20, 16, badges);

    paintEditAndDelete(p, option, theme, buttons);
    p->restore();
}

bool OptionsManagerOptionDelegate::tapped(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos)
{
    const int hit = buttonAt(option, actionRects(option.rect), pos);
    // No button was hit: returning false leaves the tap unhandled, where a group card would take
    // it as a selection.
    if (hit < 0)
        return false;
    emit actionTriggered(index.row(), hit == 0 ? Action::edit : Action::remove);
    return true;
}

QString OptionsManagerOptionDelegate::tipAt(const QStyleOptionViewItem& option, const QModelIndex&, QPoint pos) const
{
    const int hit = buttonAt(option, actionRects(option.rect), pos);
    return hit == 0 ? tooltipOf(Action::edit) : hit == 1 ? tooltipOf(Action::remove) : QString();
}
