/*
 * Lays out and paints a device row by hand, and turns a click on its drawn button into
 * actionTriggered. The button is no widget: buttonRect gives its place, and both paint and
 * editorEvent use it, so the drawn and the clickable area stay the same. Geometry is worked out
 * left to right and mirrored at the moment of drawing or hit testing. The mode and the narrow flag
 * decide the layout and, through rowHeight, the height that the list reserves.
 */
#include "views/restaurant/hub_device_row_delegate.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

#include "config/app_theme.h"
#include "utils/material_icons.h"
#include "views/restaurant/hub_device_list_model.h"
#include "views/restaurant/mesh_screen_colors.h"

namespace {

constexpr int kMargin = 4;
constexpr int kPad = 12;
constexpr int kTile = 40;
constexpr int kButtonHeight = 44;
constexpr int kButtonWidth = 128;

QString buttonLabel(HubDeviceRowDelegate::Mode mode)
{
    return mode == HubDeviceRowDelegate::Mode::satellite ? QStringLiteral("Révoquer") : QStringLiteral("Réautoriser");
}

void drawIcon(QPainter& p, const QRect& rect, const QString& name, const QColor& color, int pixelSize)
{
    QFont font(MaterialIcons::fontFamily());
    font.setPixelSize(pixelSize);
    p.setFont(font);
    p.setPen(color);
    p.drawText(rect, Qt::AlignCenter, MaterialIcons::named(name).text());
}

} // namespace

HubDeviceRowDelegate::HubDeviceRowDelegate(Mode mode, QObject* parent)
    : QStyledItemDelegate(parent)
    , _mode(mode)
{
}

// Adds up the same constants that paint and buttonRect use, so a change to one layout must be made
// in all three. Satellites take 84 pixels, or 124 when narrow: 8 of margins, 12 of padding, the
// tile's 40, a gap of 8, the button's 44 and 12 of padding.
int HubDeviceRowDelegate::rowHeight() const
{
    if (_mode == Mode::revoked)
        return 60;
    return _narrow ? 2 * kMargin + kPad + kTile + 8 + kButtonHeight + kPad : 2 * kMargin + 2 * kPad + kButtonHeight + 8;
}

QSize HubDeviceRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The height does not depend on the index, which a view with uniform item sizes relies on.
    return {std::max(200, option.rect.width()), rowHeight()};
}

QRect HubDeviceRowDelegate::buttonRect(const QRect& rowRect) const
{
    // QRect's right and bottom are the last pixels inside, hence the + 1 below. In a row 600 wide
    // at x = 0 the card ends at 595 and the button runs from 456 to 583, leaving the 12 pixels of
    // padding.
    const QRect card = rowRect.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    if (_mode == Mode::satellite && _narrow)
        return QRect(card.left() + kPad, card.bottom() - kPad - kButtonHeight + 1, card.width() - 2 * kPad, kButtonHeight);
    return QRect(card.right() - kPad - kButtonWidth + 1, card.center().y() - kButtonHeight / 2, kButtonWidth, kButtonHeight);
}

void HubDeviceRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The colours of the column that holds the list: the list itself is see-through.
    const QWidget* widget = option.widget && option.widget->parentWidget() ? option.widget->parentWidget() : option.widget;
    const Qt::LayoutDirection direction = option.direction;
    // Mirrors a rectangle inside the row for a right-to-left list. The card needs no mirroring,
    // since its margins are equal on both sides.
    const auto shown = [&](const QRect& r) { return QStyle::visualRect(direction, option.rect, r); };
    // The painter follows the list's direction: the leading edge is already the right one
    // under Arabic.
    const int textFlagsStart = Qt::AlignLeading;

    p->save();
    p->setRenderHint(QPainter::Antialiasing, true);
    const QRect card = option.rect.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    // The thicker accent border shows which row the keyboard is on.
    const bool current = option.state & QStyle::State_HasFocus;
    p->setPen(QPen(current ? AppTheme::accentBlueOf(widget) : AppTheme::borderOf(widget), current ? 2 : 1));
    p->setBrush(AppTheme::cardOf(widget));
    p->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);

    // Kept unmirrored, because the text widths below are measured against its left edge; it goes
    // through shown() when drawn.
    const QRect button = buttonRect(option.rect);
    const QColor danger = MeshScreenColors::color(MeshScreenColors::kDanger);
    QFont base = option.font;

    if (_mode == Mode::revoked) {
        const QRect icon(card.left() + kPad, card.center().y() - 14, 28, 28);
        drawIcon(*p, shown(icon), QStringLiteral("block"), danger, 22);
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPixelSize(14);
        p->setFont(mono);
        p->setPen(AppTheme::textOf(widget));
        // Leaves 10 pixels after the icon and 10 before the button.
        const QRect text(icon.right() + 10, card.top(), button.left() - icon.right() - 20, card.height());
        p->drawText(shown(text), textFlagsStart | Qt::AlignVCenter,
                    QFontMetrics(mono).elidedText(index.data(HubDeviceListModel::DeviceIdRole).toString(), Qt::ElideMiddle, text.width()));
        QFont link = base;
        link.setPixelSize(15);
        link.setBold(true);
        p->setFont(link);
        p->setPen(AppTheme::accentBlueOf(widget));
        p->drawText(shown(button), Qt::AlignCenter, buttonLabel(_mode));
        // This branch returns early and so has to balance the save() itself.
        p->restore();
        return;
    }

    // The model hands the kind over as an int; the cast brings back the enum.
    const SatelliteKindLook look = SatelliteKindLook::of(SatelliteAppType(index.data(HubDeviceListModel::KindRole).toInt()));
    const QRect tile(card.left() + kPad, card.top() + kPad, kTile, kTile);
    p->setPen(Qt::NoPen);
    p->setBrush(MeshScreenColors::tint(look.color, 0.14));
    p->drawRoundedRect(shown(tile), 10, 10);
    drawIcon(*p, shown(tile), look.iconName, MeshScreenColors::color(look.color), 24);

    const int textLeft = tile.right() + 12;
    // On a narrow list the button sits below, so the texts may run to the card's padding.
    const int textRight = _narrow ? card.right() - kPad : button.left() - 12;
    QFont chipFont = base;
    chipFont.setPixelSize(11);
    chipFont.setBold(true);
    const QString chipText = look.shortLabel.toUpper();
    const int chipWidth = QFontMetrics(chipFont).horizontalAdvance(chipText) + 16;
    QFont nameFont = base;
    nameFont.setPixelSize(15);
    nameFont.setBold(true);
    const QFontMetrics nameMetrics(nameFont);
    // The chip's width is set aside first, so a long name is cut instead of pushing the chip under
    // the button. With texts from 67 to 444 and a chip of 70, the name gets 299 pixels; 20 is the
    // least it gets.
    const int nameRoom = std::max(20, textRight - textLeft - chipWidth - 8);
    const QString name = nameMetrics.elidedText(index.data(HubDeviceListModel::DeviceNameRole).toString(), Qt::ElideRight, nameRoom);
    const int nameWidth = nameMetrics.horizontalAdvance(name);
    const QRect nameRect(textLeft, tile.top(), nameWidth + 2, 22);
    p->setFont(nameFont);
    p->setPen(AppTheme::textOf(widget));
    p->drawText(shown(nameRect), textFlagsStart | Qt::AlignVCenter, name);
    // Follows the name's real width, not the room it was allowed, so a short name has its chip
    // close by.
    const QRect chip(nameRect.right() + 8, tile.top() + 2, chipWidth, 18);
    p->setPen(Qt::NoPen);
    p->setBrush(MeshScreenColors::tint(look.color, 0.14));
    p->drawRoundedRect(shown(chip), 9, 9);
    p->setFont(chipFont);
    p->setPen(MeshScreenColors::color(look.color));
    p->drawText(shown(chip), Qt::AlignCenter, chipText);

    QFont lineFont = base;
    lineFont.setPixelSize(13);
    p->setFont(lineFont);
    p->setPen(AppTheme::textMutedOf(widget));
    const QRect line(textLeft, nameRect.bottom() + 2, textRight - textLeft, 18);
    p->drawText(shown(line), textFlagsStart | Qt::AlignVCenter,
                QFontMetrics(lineFont).elidedText(index.data(HubDeviceListModel::SecondLineRole).toString(), Qt::ElideRight, line.width()));

    p->setPen(QPen(danger, 1.5));
    p->setBrush(Qt::NoBrush);
    // The inset is half the pen's width, which keeps the whole stroke inside the clickable
    // rectangle.
    p->drawRoundedRect(QRectF(shown(button)).adjusted(0.75, 0.75, -0.75, -0.75), 8, 8);
    QFont buttonFont = base;
    buttonFont.setPixelSize(14);
    buttonFont.setBold(true);
    p->setFont(buttonFont);
    p->setPen(danger);
    p->drawText(shown(button), Qt::AlignCenter, buttonLabel(_mode));
    p->restore();
}

bool HubDeviceRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Mirrored as in paint, or in a right-to-left list the click would be tested on the wrong
        // side.
        const QRect button = QStyle::visualRect(option.direction, option.rect, buttonRect(option.rect));
        if (mouse->button() == Qt::LeftButton && button.contains(mouse->position().toPoint())) {
            // Sends the row, not the device id: the number holds only until the model next
            // changes, so a receiver has to resolve it at once.
            emit actionTriggered(index.row());
            return true;
        }
        // A release elsewhere on the row is left unhandled and does not reach the base class.
        return false;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
