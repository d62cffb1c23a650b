/*
 * Paints the parts of a card row and finds which part a pointer position falls on. Rectangles are
 * laid out left to right and mirrored by shown() just before drawing or hit-testing, so taps land
 * on what is seen in either direction. paintCard() goes first because it sets the antialiasing and
 * layout direction that later calls rely on; the Title from paintTitle() then places
 * paintDetails(). The painter's pen, brush and font are left changed, so each step sets its own.
 */
#include "views/management/management_card_painter.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QToolTip>

#include "config/app_theme.h"
#include "utils/material_icons.h"
#include "views/widgets/cart_panel_support.h"

namespace ManagementCardPainter {

QRect shown(const QStyleOptionViewItem& option, const QRect& r)
{
    // In a row 400 wide starting at 0, a 44 wide rectangle at x 14 moves to x 342 in
    // right-to-left: 400 - 14 - 44.
    return QStyle::visualRect(option.direction, option.rect, r);
}

QRect paintCard(QPainter* p, const QStyleOptionViewItem& option, const QWidget* theme, int gap)
{
    p->setRenderHint(QPainter::Antialiasing, true);
    p->setLayoutDirection(option.direction);
    const QRect card = option.rect.adjusted(0, gap, 0, -gap);
    const bool current = (option.state & QStyle::State_HasFocus) && option.widget && option.widget->hasFocus();
    p->setPen(QPen(current ? AppTheme::accentBlueOf(theme) : AppTheme::borderOf(theme), current ? 2 : 1));
    p->setBrush(AppTheme::cardOf(theme));
    // The half-pixel inset centres a 1 px line on whole pixels; on integer edges antialiasing
    // would smear it over two.
    p->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    return card;
}

QFont pixelFont(const QFont& base, int pixels, bool bold)
{
    QFont font = base;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont chipFont(const QFont& base)
{
    return pixelFont(base, 11, true);
}

int chipWidth(const QString& text, const QFont& base, int extra)
{
    // Measured in chipFont(), so the chip must be drawn in that font for its text to fit.
    return QFontMetrics(chipFont(base)).horizontalAdvance(text) + extra;
}

// `rect` is used as given: unlike paintButton(), this does not mirror it, so callers pass it
// through shown() first.
void drawChip(QPainter& p, const QRect& rect, const QString& text, const QColor& colour, const QFont& font)
{
    p.setPen(Qt::NoPen);
    p.setBrush(CartViews::withAlpha(colour, 0.14));
    p.drawRoundedRect(rect, 8, 8);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(rect, Qt::AlignCenter, text);
}

Title paintTitle(QPainter* p, const QStyleOptionViewItem& option, const QWidget* theme, QPoint at, int width, const QString& name, qint64 id,
                 int trailing)
{
    QFont nameFont = option.font;
    nameFont.setPixelSize(15);
    nameFont.setBold(true);
    const QString idText = u'#' + QString::number(id);
    const int idWidth = chipWidth(idText, option.font, 14);
    const QFontMetrics nameMetrics(nameFont);
    // With width 300, a 40 wide chip and 50 trailing, the name gets 300 - 40 - 50 - 16 = 194. The
    // floor of 24 keeps the room positive when the row is very narrow.
    const int nameRoom = std::max(24, width - idWidth - trailing - 16);
    const QString elided = nameMetrics.elidedText(name, Qt::ElideRight, nameRoom);
    Title title;
    // Sized to the elided text rather than to the room, so the chip follows right after a short
    // name.
    title.name = QRect(at.x(), at.y(), nameMetrics.horizontalAdvance(elided) + 2, 22);
    p->setFont(nameFont);
    p->setPen(AppTheme::textOf(theme));
    // AlignLeading follows the painter's layout direction, which paintCard() has set.
    p->drawText(shown(option, title.name), Qt::AlignLeading | Qt::AlignVCenter, elided);
    title.idChip = QRect(title.name.right() + 8, title.name.top() + 2, idWidth, 18);
    drawChip(*p, shown(option, title.idChip), idText, AppTheme::textMutedOf(theme), chipFont(option.font));
    return title;
}

void paintDetails(QPainter* p, const QStyleOptionViewItem& option, const QWidget* theme, const Title& title, int width, const QString& text)
{
    QFont lineFont = option.font;
    lineFont.setPixelSize(13);
    p->setFont(lineFont);
    p->setPen(AppTheme::textMutedOf(theme));
    // Built from the unmirrored title and mirrored once below; passing an already mirrored one
    // would flip it back. A name whose top is 10 ends at 31, so this line starts at 37.
    const QRect line(title.name.left(), title.name.bottom() + 6, std::max(20, width), 18);
    p->drawText(shown(option, line), Qt::AlignLeading | Qt::AlignVCenter, QFontMetrics(lineFont).elidedText(text, Qt::ElideRight, line.width()));
}

void paintButton(QPainter* p, const QStyleOptionViewItem& option, const QRect& rect, const QColor& colour, const QString& icon)
{
    QFont iconFont(MaterialIcons::fontFamily());
    iconFont.setPixelSize(20);
    const QRectF r = QRectF(shown(option, rect)).adjusted(0.5, 0.5, -0.5, -0.5);
    p->setPen(QPen(CartViews::withAlpha(colour, 0.35), 1));
    p->setBrush(CartViews::withAlpha(colour, 0.12));
    p->drawRoundedRect(r, 10, 10);
    p->setFont(iconFont);
    p->setPen(colour);
    // The icon is a character of the icon font, drawn as centred text.
    p->drawText(r, Qt::AlignCenter, MaterialIcons::named(icon).text());
}

void paintEditAndDelete(QPainter* p, const QStyleOptionViewItem& option, const QWidget* theme, const QList<QRect>& buttons)
{
    // The list needs at least two entries. Its order also fixes what buttonAt() returns for the
    // same list: 0 for edit, 1 for delete.
    paintButton(p, option, buttons.at(0), AppTheme::accentBlueOf(theme), QStringLiteral("edit"));
    paintButton(p, option, buttons.at(1), AppTheme::accentRedOf(theme), QStringLiteral("delete"));
}

int buttonAt(const QStyleOptionViewItem& option, const QList<QRect>& buttons, QPoint pos)
{
    for (int i = 0; i < buttons.size(); ++i)
        if (shown(option, buttons.at(i)).contains(pos))
            return i;
    return -1;
}

std::optional<QPoint> leftRelease(const QEvent* event)
{
    // The cast is unchecked, so the caller must have tested the event type, as the delegate's
    // editorEvent() does.
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return std::nullopt;
    return mouse->position().toPoint();
}

void showTip(const QHelpEvent* event, QAbstractItemView* view, const QString& tip)
{
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPos(), tip, view);
}

} // namespace ManagementCardPainter
