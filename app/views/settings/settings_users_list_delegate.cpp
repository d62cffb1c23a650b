/*
 * Draws one operator of the users list and tells the view how large it is, in one of two shapes
 * fixed at construction: a tile or a compact chip. What it shows comes from the model's roles, and
 * its colours from the theme of the widget behind the list. paint() works inwards from a card
 * rectangle, taking strips off the ends for avatar, dot and chevron before the name gets what is
 * left. Left and right are swapped for right-to-left layouts, and the chip branch returns early.
 */
#include "views/settings/settings_users_list_delegate.h"

#include <QPainter>
#include <QPainterPath>

#include "config/app_theme.h"
#include "views/settings/settings_users_list_model.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

// The parent is read once, here, so the view must already stand in its container when the delegate
// is made. The delegate is the view's child and is destroyed with it.
SettingsUsersListDelegate::SettingsUsersListDelegate(bool compact, QWidget* view)
    : QStyledItemDelegate(view)
    , _compact(compact)
    // The list's own palette follows its transparent style sheet; the theme is read from
    // the widget it stands on.
    , _view(view->parentWidget() ? view->parentWidget() : view)
{
}

QSize SettingsUsersListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!_compact)
        return QSize(200, 64);
    QFont f = option.font;
    f.setPixelSize(13);
    f.setBold(true);
    // The width adds up what paint() uses, with the same bold 13-pixel font. For a 100-pixel name
    // the hint is 174; the card is 170, minus 46 and 8 leaves 116, minus 14 for the dot leaves
    // 102, so the name is not elided. Change both places together.
    const int name = std::min(120, QFontMetrics(f).horizontalAdvance(index.data().toString()));
    return QSize(8 + 30 + 8 + name + 8 + 8 + 12, 46);
}

void SettingsUsersListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool rtl = option.direction == Qt::RightToLeft;
    // The highlight comes from the operator being edited, as the model knows it, not from the
    // view's own State_Selected.
    const bool selected = index.data(SettingsUsersListModel::SelectedRole).toBool();
    const int kind = index.data(SettingsUsersListModel::RoleKindRole).toInt();
    const QColor roleColour = kind == 0 ? AppTheme::accentRedOf(_view) : kind == 1 ? AppTheme::accentBlueOf(_view) : AppTheme::primaryGreenOf(_view);
    const QColor accent = AppTheme::accentBlueOf(_view);
    const QRect card = option.rect.adjusted(2, 3, -2, -3);

    QPainterPath ground;
    // The half-pixel inset puts the one-pixel outline on whole pixels. A 46-high chip leaves a
    // 40-high card, so radius 20 rounds its ends completely.
    ground.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), _compact ? 20 : 12, _compact ? 20 : 12);
    painter->fillPath(ground, selected ? withAlpha(accent, 0.14) : AppTheme::cardOf(_view));
    painter->setPen(QPen(selected ? accent : AppTheme::borderOf(_view), selected ? 2 : 1));
    painter->drawPath(ground);
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(accent, 1, Qt::DashLine));
        painter->drawRoundedRect(QRectF(card).adjusted(3, 3, -3, -3), 10, 10);
    }

    const QString name = index.data().toString();
    const QString letter = name.trimmed().isEmpty() ? QStringLiteral("?") : name.trimmed().left(1).toUpper();
    const int circle = _compact ? 30 : 38;
    QRect avatar(0, card.center().y() - circle / 2, circle, circle);
    avatar.moveLeft(rtl ? card.right() - 8 - circle : card.left() + 8);
    painter->setPen(Qt::NoPen);
    painter->setBrush(withAlpha(roleColour, 0.18));
    painter->drawEllipse(avatar);
    QFont f = option.font;
    f.setPixelSize(_compact ? 14 : 16);
    f.setBold(true);
    painter->setFont(f);
    painter->setPen(roleColour);
    painter->drawText(avatar, Qt::AlignCenter, letter);

    const QColor dot = index.data(SettingsUsersListModel::ActiveRole).toBool() ? AppTheme::primaryGreenOf(_view) : AppTheme::textSubtleOf(_view);
    const int inner = 8 + circle + 8;
    QRect text = card.adjusted(rtl ? 8 : inner, 0, rtl ? -inner : -8, 0);

    if (_compact) {
        QRect dotRect(0, card.center().y() - 4, 8, 8);
        dotRect.moveLeft(rtl ? text.left() : text.right() - 8);
        // The dot was placed against the full text area first; taking 14 off that end now keeps
        // the name clear of its 8 pixels.
        text.adjust(rtl ? 14 : 0, 0, rtl ? 0 : -14, 0);
        f.setPixelSize(13);
        painter->setFont(f);
        painter->setPen(AppTheme::textOf(_view));
        painter->drawText(text, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft),
                          QFontMetrics(f).elidedText(name, Qt::ElideRight, std::min(120, text.width())));
        painter->setPen(Qt::NoPen);
        painter->setBrush(dot);
        painter->drawEllipse(dotRect);
        painter->restore();
        return;
    }

    // Chevron side.
    QRect chevron(0, card.top(), 18, card.height());
    chevron.moveLeft(rtl ? text.left() : text.right() - 18);
    text.adjust(rtl ? 22 : 0, 0, rtl ? 0 : -22, 0);
    painter->setFont(iconFont(18));
    painter->setPen(AppTheme::textSubtleOf(_view));
    if (rtl) {
        // The icon font has no left chevron: the right one, mirrored.
        painter->translate(chevron.center().x() * 2 + 1, 0);
        // Together with the translation this sends x to twice the centre plus 1 minus x, so the
        // glyph flips in place rather than about the painter's origin.
        painter->scale(-1, 1);
    }
    painter->drawText(chevron, Qt::AlignCenter, iconText(QStringLiteral("chevron_right")));
    if (rtl)
        painter->resetTransform();

    const QRect nameRect(text.left(), card.top() + 10, text.width(), 20);
    f.setPixelSize(14);
    painter->setFont(f);
    painter->setPen(AppTheme::textOf(_view));
    painter->drawText(nameRect, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft),
                      QFontMetrics(f).elidedText(name, Qt::ElideRight, nameRect.width()));

    QFont small = option.font;
    small.setPixelSize(10);
    small.setBold(true);
    const QString badge = index.data(SettingsUsersListModel::BadgeRole).toString();
    // Measured with the small font that draws it, plus 6 pixels of padding at either end.
    const int badgeWidth = QFontMetrics(small).horizontalAdvance(badge) + 12;
    QRect badgeRect(0, card.top() + 34, badgeWidth, 18);
    badgeRect.moveLeft(rtl ? text.right() - badgeWidth : text.left());
    painter->setPen(Qt::NoPen);
    painter->setBrush(withAlpha(roleColour, 0.16));
    painter->drawRoundedRect(badgeRect, 6, 6);
    painter->setFont(small);
    painter->setPen(roleColour);
    painter->drawText(badgeRect, Qt::AlignCenter, badge);
    QRect dotRect(0, badgeRect.center().y() - 4, 8, 8);
    dotRect.moveLeft(rtl ? badgeRect.left() - 14 : badgeRect.right() + 6);
    painter->setPen(Qt::NoPen);
    painter->setBrush(dot);
    painter->drawEllipse(dotRect);
    painter->restore();
}
