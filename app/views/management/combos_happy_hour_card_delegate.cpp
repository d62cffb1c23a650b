/*
 * Draws a combo or rule card from the model's roles and works out which of its three controls a
 * point falls on. The geometry has one source: actionRects places the switch, edit and delete, and
 * paint, tapped and tipAt read it, so what is drawn and what answers a tap stay together.
 * Rectangles are computed left to right and pass through shown when they are painted. The narrow
 * flag changes both sizeHint and actionRects, so whoever sets it has to make the view lay out its
 * rows again.
 */
#include "views/management/combos_happy_hour_card_delegate.h"

#include <algorithm>

#include <QPainter>

#include "config/app_theme.h"
#include "utils/material_icons.h"
#include "views/management/combos_happy_hour_card_model.h"
#include "views/management/management_card_painter.h"
#include "views/widgets/cart_panel_support.h"

using namespace ManagementCardPainter;

namespace {

constexpr int kGap = 4;
constexpr int kTile = 48;
constexpr int kSwitchWidth = 56;
constexpr int kSwitchHeight = 30;
constexpr int kTextHeight = 88;

// In the order of the rectangles from actionRects: hit 0 is the switch, 1 edit, 2 delete.
// Reordering one without the other would fire the wrong action.
const CombosHappyHourCardDelegate::Action kActions[] = {CombosHappyHourCardDelegate::Action::toggle, CombosHappyHourCardDelegate::Action::edit,
                                                        CombosHappyHourCardDelegate::Action::remove};

void paintSwitch(QPainter* p, const QRectF& area, bool on, bool mirrored, const QWidget* theme)
{
    // The track is centred because the area has a button's height, not the track's. The thumb is
    // 30 - 6 = 24 pixels across, which leaves 3 pixels around it.
    const QRectF track(area.center().x() - kSwitchWidth / 2.0, area.center().y() - kSwitchHeight / 2.0, kSwitchWidth, kSwitchHeight);
    p->setPen(Qt::NoPen);
    p->setBrush(on ? AppTheme::primaryGreenOf(theme) : AppTheme::borderStrongOf(theme));
    p->drawRoundedRect(track, kSwitchHeight / 2.0, kSwitchHeight / 2.0);
    const qreal d = kSwitchHeight - 6;
    // On means right when reading left to right, and mirroring swaps the sides: on and mirrored
    // gives true != true, so the thumb goes left.
    const bool right = on != mirrored;
    const QRectF thumb(right ? track.right() - 3 - d : track.left() + 3, track.top() + 3, d, d);
    p->setBrush(Qt::white);
    p->drawEllipse(thumb);
}

} // namespace

CombosHappyHourCardDelegate::CombosHappyHourCardDelegate(QObject* parent)
    : ManagementCardDelegate(parent, 280, kTextHeight + 2 * kGap)
{
}

QSize CombosHappyHourCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // A wide row is 8 + 88 = 96 pixels high, the same figure the constructor passes to the base. A
    // narrow one grows by the row of buttons under the text.
    const int height = 2 * kGap + (_narrow ? kTextHeight + kButton + kPad - 6 : kTextHeight);
    return {std::max(280, option.rect.width()), height};
}

QList<QRect> CombosHappyHourCardDelegate::actionRects(const QRect& rowRect) const
{
    const QRect card = rowRect.adjusted(0, kGap, 0, -kGap);
    // QRect's right and bottom are the last pixels inside, hence the + 1. A row from 0, 96 high,
    // has its card on 4 to 91; the centre comes out as 47, and the 1 brings the buttons around 48,
    // the true middle.
    const int top = _narrow ? card.bottom() - kPad + 1 - kButton : card.center().y() - kButton / 2 + 1;
    int left = card.right() - kPad + 1 - (kSwitchWidth + 2 * kButton + 2 * kButtonGap);
    QList<QRect> rects;
    rects.append(QRect(left, top, kSwitchWidth, kButton));
    left += kSwitchWidth + kButtonGap;
    for (int i = 0; i < 2; ++i) {
        rects.append(QRect(left, top, kButton, kButton));
        left += kButton + kButtonGap;
    }
    return rects;
}

QString CombosHappyHourCardDelegate::tooltipOf(Action action)
{
    switch (action) {
    case Action::edit:
        return QStringLiteral("Modifier");
    case Action::remove:
        return QStringLiteral("Supprimer");
    default:
        return QString();
    }
}

void CombosHappyHourCardDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QWidget* theme = themeOf(option);
    const bool rule = index.data(CombosHappyHourCardModel::KindRole).toInt() == int(CombosHappyHourCard::Kind::rule);
    const bool live = index.data(CombosHappyHourCardModel::LiveRole).toBool();
    const QColor green = AppTheme::primaryGreenOf(theme);
    const QColor orange = AppTheme::accentOrangeOf(theme);
    p->save();
    const QRect card = paintCard(p, option, theme, kGap);
    if (live) {
        // The stroke is centred on its path, so moving in by half of 1.5 keeps it inside the card.
        p->setPen(QPen(green, 1.5));
        p->setBrush(Qt::NoBrush);
        p->drawRoundedRect(QRectF(card).adjusted(0.75, 0.75, -0.75, -0.75), 12, 12);
    }

    // The tile: green for combos and live rules, amber with an orange offer icon otherwise.
    const QColor tileColour = !rule || live ? green : orange;
    const QRect tile(card.left() + kPad, card.top() + kPad, kTile, kTile);
    p->setPen(Qt::NoPen);
    p->setBrush(CartViews::withAlpha(tileColour, 0.14));
    p->drawRoundedRect(shown(option, tile), 12, 12);
    QFont glyphs(MaterialIcons::fontFamily());
    glyphs.setPixelSize(26);
    p->setFont(glyphs);
    p->setPen(tileColour);
    p->drawText(shown(option, tile), Qt::AlignCenter, MaterialIcons::named(rule ? QStringLiteral("local_offer") : QStringLiteral("lunch_dining")).text());

    const QList<QRect> actions = actionRects(option.rect);
    const int textLeft = tile.right() + 1 + 14;
    // On a narrow card the actions sit below the text, which can then run up to the padding;
    // otherwise it stops 14 pixels before the switch.
    const int textRight = _narrow ? card.right() - kPad : actions.first().left() - 14;
    const int width = std::max(40, textRight - textLeft);

    // First line: the name, then its badges as far as they fit.
    const QFont nameFont = pixelFont(option.font, 15, true);
    const QFont badgeFont = pixelFont(option.font, 12, true);
    const QString badge = index.data(CombosHappyHourCardModel::BadgeRole).toString();
    const QString second = index.data(CombosHappyHourCardModel::SecondBadgeRole).toString();
    const int badgeWidth = QFontMetrics(badgeFont).horizontalAdvance(badge) + 18;
    const int secondWidth = second.isEmpty() ? 0 : QFontMetrics(badgeFont).horizontalAdvance(second) + 18;
    const QFontMetrics nameMetrics(nameFont);
    // The 20 pixels cover the gaps between the name and the badges. With a width of 400, a badge
    // of 60 and no second one, the name gets 320 before it is cut.
    const int nameRoom = std::max(40, width - badgeWidth - secondWidth - 20);
    const QString name = nameMetrics.elidedText(index.data(CombosHappyHourCardModel::NameRole).toString(), Qt::ElideRight, nameRoom);
    const int top = card.top() + kPad;
    const QRect nameRect(textLeft, top, nameMetrics.horizontalAdvance(name) + 2, 24);
    p->setFont(nameFont);
    p->setPen(AppTheme::textOf(theme));
    p->drawText(shown(option, nameRect), Qt::AlignLeading | Qt::AlignVCenter, name);

    // The badges and the details are French with figures ("-20%", "3 étapes"): they read left to
    // right whatever the interface's direction, only their place is mirrored.
    p->setLayoutDirection(Qt::LeftToRight);
    // Placed from the name's drawn width, not from the room it was allowed, so the badge follows a
    // short name closely.
    QRect badgeRect(nameRect.right() + 10, top + 1, badgeWidth, 22);
    p->setPen(Qt::NoPen);
    p->setBrush(CartViews::withAlpha(rule ? AppTheme::accentOrangeOf(theme) : green, 0.14));
    p->drawRoundedRect(shown(option, badgeRect), 8, 8);
    p->setFont(badgeFont);
    p->setPen(rule ? orange : green);
    p->drawText(shown(option, badgeRect), Qt::AlignCenter, badge);
    if (!second.isEmpty()) {
        const QRect secondRect(badgeRect.right() + 7, top + 1, secondWidth, 22);
        if (rule) {
            p->setPen(Qt::NoPen);
            p->setBrush(green);
            p->drawRoundedRect(shown(option, secondRect), 8, 8);
            p->setPen(Qt::white);
        } else {
            p->setPen(AppTheme::textMutedOf(theme));
        }
        p->drawText(shown(option, secondRect), Qt::AlignCenter, second);
    }

    // Second line: the details, on two lines at most, cut with an ellipsis.
    const QFont detailsFont = pixelFont(option.font, 13, false);
    const QFontMetrics detailsMetrics(detailsFont);
    const QRect detailsRect(textLeft, nameRect.bottom() + 7, width, 2 * detailsMetrics.lineSpacing() + 2);
    // The cut is measured on a single line but the text is wrapped over two, and wrapping leaves
    // part of the first unused. Six average characters are held back for that: a width of 300 with
    // 7-pixel characters allows 600 - 42 = 558.
    const QString details = detailsMetrics.elidedText(index.data(CombosHappyHourCardModel::DetailsRole).toString(), Qt::ElideRight,
                                                      2 * width - detailsMetrics.averageCharWidth() * 6);
    p->setFont(detailsFont);
    p->setPen(AppTheme::textMutedOf(theme));
    // The painter was set to left to right above, so the alignment no longer follows the interface
    // and the side is chosen here.
    const Qt::Alignment side = option.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    p->drawText(shown(option, detailsRect), side | Qt::AlignTop | Qt::TextWordWrap, details);

    // The switch and the two buttons.
    paintSwitch(p, shown(option, actions.at(0)), index.data(CombosHappyHourCardModel::ActiveRole).toBool(), option.direction == Qt::RightToLeft,
                theme);
    paintEditAndDelete(p, option, theme, {actions.at(1), actions.at(2)});
    // Also ends the forced direction, which would otherwise carry over to what is painted next.
    p->restore();
}

bool CombosHappyHourCardDelegate::tapped(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos)
{
    // A negative hit means the point is on none of the controls; the tap is then reported as not
    // handled.
    const int hit = buttonAt(option, actionRects(option.rect), pos);
    if (hit < 0)
        return false;
    emit actionTriggered(index.row(), kActions[hit]);
    return true;
}

QString CombosHappyHourCardDelegate::tipAt(const QStyleOptionViewItem& option, const QModelIndex&, QPoint pos) const
{
    const int hit = buttonAt(option, actionRects(option.rect), pos);
    // The switch has no tip: tooltipOf gives it an empty string, the same answer as a miss.
    return hit < 0 ? QString() : tooltipOf(kActions[hit]);
}
