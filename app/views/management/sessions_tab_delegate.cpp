/*
 * Paints a shift as a card and turns a click on its state box into closeRequested. The geometry is
 * shared: stateRect serves both painting and hit testing, and takingsLines serves both the height
 * in sizeHint and the text in paint. Changing one side alone would cut lines off or move the click
 * area away from the button. The owner has to supply the card width through setCardWidth and have
 * the list laid out again when it changes.
 */
#include "views/management/sessions_tab_delegate.h"

#include <algorithm>

#include <QEvent>
#include <QPainter>

#include "config/app_theme.h"
#include "utils/material_icons.h"
#include "views/management/management_card_painter.h"
#include "views/management/sessions_tab_model.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/cell_mirror.h"

using namespace ManagementCardPainter;

namespace {

constexpr int kGap = 4; // half of the 8 between cards
constexpr int kLine = 20;
constexpr int kTotalWidth = 118;
constexpr int kStateWidth = 132;
// Times and takings side by side need about this much room for the text column.
constexpr int kOneLineText = 620;

QFont sized(const QFont& base, int pixels, bool bold = false)
{
    QFont font = base;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// What is left for text after the padding, the total column, the state box and two gaps of 14. The
// fixed parts take 118 + 132 + 28 = 278, so the one-line layout needs a card of at least 898 plus
// twice kPad.
int textRoomFor(int cardWidth)
{
    return cardWidth - 2 * kPad - kTotalWidth - kStateWidth - 28;
}

// Has to match the separator the model puts into TakingsRole. If they differ, split returns the
// whole text as one part and it no longer wraps.
const QString kTakingsJoin = QStringLiteral("  •  ");

} // namespace

SessionsTabDelegate::SessionsTabDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

// Stores the width only; the caller must trigger the new layout.
void SessionsTabDelegate::setCardWidth(int width)
{
    _cardWidth = width;
}

// Judged by the stored width and not by the row at hand, so that sizeHint and paint choose the
// same layout.
bool SessionsTabDelegate::isTwoLine() const
{
    return textRoomFor(_cardWidth) < kOneLineText;
}

QStringList SessionsTabDelegate::takingsLines(const QFont& font, const QModelIndex& index, int cardWidth) const
{
    const QFontMetrics lines(sized(font, 13));
    const int room = std::max(40, textRoomFor(cardWidth));
    // The floor of 40, the 4 of slack and the 24 between times and takings are repeated in paint;
    // keep them equal, or lines will be wrapped for a width they are not drawn in.
    const int timesWidth = std::min(room, lines.horizontalAdvance(index.data(SessionsTabModel::TimesRole).toString()) + 4);
    const int width = isTwoLine() ? room : std::max(0, room - timesWidth - 24);
    // A tender is never cut in two: what does not fit goes on the next line, so that every
    // amount counted in the total stays readable on a narrow card.
    QStringList result;
    // With a width of 400, a join of 20 and parts of 200, 150 and 180, the first two share a line
    // (370) and the third starts another (it would make 570). A part wider than the room gets a
    // line of its own, which paint elides. An empty text still gives one empty line.
    for (const QString& part : index.data(SessionsTabModel::TakingsRole).toString().split(kTakingsJoin)) {
        if (!result.isEmpty() && lines.horizontalAdvance(result.last() + kTakingsJoin + part) <= width)
            result.last() += kTakingsJoin + part;
        else
            result << part;
    }
    return result;
}

QSize SessionsTabDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // At least 70 high, one more line when the takings go under the times, and one for each
    // line more that the takings need.
    const int card = isTwoLine() ? 96 : 74;
    const int extra = int(std::max<qsizetype>(1, takingsLines(option.font, index, _cardWidth).size())) - 1;
    // A two-line card with three lines of takings is 96 + 2 * 22 + 8 = 148 high; a one-line card
    // with a single line is 74 + 0 + 8 = 82.
    return {std::max(320, option.rect.width()), card + extra * (kLine + 2) + 2 * kGap};
}

QRect SessionsTabDelegate::stateRect(const QRect& rowRect) const
{
    const QRect card = rowRect.adjusted(0, kGap, 0, -kGap);
    // The + 1 terms make up for QRect's right() and center(), which count the last pixel as
    // inside. On a card 74 high the centre is 36, so the box starts 15 below the top and leaves 15
    // under it.
    return QRect(card.right() - kPad - kStateWidth + 1, card.center().y() - 22 + 1, kStateWidth, 44);
}

void SessionsTabDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QWidget* theme = _themeContext ? _themeContext.data() : option.widget;
    const bool open = index.data(SessionsTabModel::IsOpenRole).toBool();
    p->save();
    const QRect card = paintCard(p, option, theme, kGap);
    const bool current = (option.state & QStyle::State_HasFocus) && option.widget && option.widget->hasFocus();
    if (open && !current) {
        p->setPen(QPen(AppTheme::primaryGreenOf(theme), 1.5));
        p->setBrush(Qt::NoBrush);
        // Inset by half the pen's width of 1.5, so that the whole stroke stays inside the card.
        p->drawRoundedRect(QRectF(card).adjusted(0.75, 0.75, -0.75, -0.75), 12, 12);
    }

    const QRect state = stateRect(option.rect);
    // Columns are placed from the right edge inwards: state, gap, total, gap, then the text. The
    // room left has to agree with textRoomFor, on which the wrapping is based.
    const QRect total(state.left() - 14 - kTotalWidth, card.top(), kTotalWidth, card.height());
    const int left = card.left() + kPad;
    const int room = std::max(40, total.left() - 14 - left);

    // First line: the cashier in bold, then the float.
    const QFont nameFont = sized(option.font, 15, true);
    const QFont lineFont = sized(option.font, 13);
    const QString floatText = index.data(SessionsTabModel::FloatRole).toString();
    const int floatWidth = QFontMetrics(lineFont).horizontalAdvance(floatText) + 4;
    // The float's width is set aside first, so a long cashier name is elided before the float is.
    // The name keeps at least 30 even when nothing is left.
    const QString name = QFontMetrics(nameFont).elidedText(index.data(SessionsTabModel::CashierRole).toString(), Qt::ElideRight,
                                                           std::max(30, room - floatWidth - 12));
    const int nameWidth = QFontMetrics(nameFont).horizontalAdvance(name) + 2;
    const int top = card.top() + 12;
    p->setFont(nameFont);
    p->setPen(AppTheme::textOf(theme));
    CellMirror::drawTextAsPlaced(*p, shown(option, QRect(left, top, nameWidth, 22)), Qt::AlignLeading | Qt::AlignVCenter, name);
    p->setFont(lineFont);
    p->setPen(AppTheme::textMutedOf(theme));
    const QRect floatRect(left + nameWidth + 12, top, std::max(0, room - nameWidth - 12), 22);
    CellMirror::drawTextAsPlaced(*p, shown(option, floatRect), Qt::AlignLeading | Qt::AlignVCenter,
                QFontMetrics(lineFont).elidedText(floatText, Qt::ElideRight, floatRect.width()));

    // Then the times and the takings, side by side or one under the other.
    const QString times = index.data(SessionsTabModel::TimesRole).toString();
    // Uses the row's width where sizeHint uses the stored one. The two must be equal for the
    // number of lines to fit the height reserved.
    const QStringList takings = takingsLines(option.font, index, option.rect.width());
    const QFontMetrics lines(lineFont);
    const int second = top + 26;
    const int timesWidth = std::min(room, lines.horizontalAdvance(times) + 4);
    CellMirror::drawTextAsPlaced(*p, shown(option, QRect(left, second, timesWidth, kLine)), Qt::AlignLeading | Qt::AlignVCenter,
                lines.elidedText(times, Qt::ElideRight, timesWidth));
    QRect takingsRect = isTwoLine() ? QRect(left, second + kLine + 2, room, kLine)
                                    : QRect(left + timesWidth + 24, second, std::max(0, room - timesWidth - 24), kLine);
    p->setPen(AppTheme::textOf(theme));
    for (const QString& line : takings) {
        CellMirror::drawTextAsPlaced(*p, shown(option, takingsRect), Qt::AlignLeading | Qt::AlignVCenter,
                                     lines.elidedText(line, Qt::ElideRight, takingsRect.width()));
        // The same step of 22 that sizeHint adds for each further line.
        takingsRect.translate(0, kLine + 2);
    }

    // The total, right-aligned, shrunk until it fits its column.
    p->setFont(sized(option.font, 11, true));
    p->setPen(AppTheme::textMutedOf(theme));
    CellMirror::drawTextAsPlaced(*p, shown(option, QRect(total.left(), total.center().y() - 22, total.width(), 16)), Qt::AlignTrailing | Qt::AlignVCenter,
                QStringLiteral("TOTAL"));
    const QString totalText = index.data(SessionsTabModel::TotalRole).toString();
    // Tries 17 pixels and goes down one at a time to 9, where it stops even if the text is still
    // too wide.
    int pixels = 17;
    while (pixels > 9 && QFontMetrics(sized(option.font, pixels, true)).horizontalAdvance(totalText) > total.width())
        --pixels;
    p->setFont(CartViews::figuresFont(option.font, pixels, true));
    p->setPen(AppTheme::primaryGreenOf(theme));
    CellMirror::drawTextAsPlaced(*p, shown(option, QRect(total.left(), total.center().y() - 4, total.width(), 24)), Qt::AlignTrailing | Qt::AlignVCenter, totalText);

    // The state: a button on an open shift, a plain frame on any other.
    const QRectF box = QRectF(shown(option, state)).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor colour = open ? AppTheme::primaryGreenOf(theme) : AppTheme::textMutedOf(theme);
    p->setPen(QPen(open ? colour : AppTheme::borderOf(theme), open ? 1.5 : 1));
    p->setBrush(open ? CartViews::withAlpha(colour, 0.08) : QBrush(AppTheme::panelRecessedOf(theme)));
    p->drawRoundedRect(box, 10, 10);
    const QString label = open ? QStringLiteral("Ouverte") : QStringLiteral("Clôturée");
    const QFont labelFont = sized(option.font, 14, true);
    const int labelWidth = QFontMetrics(labelFont).horizontalAdvance(label);
    const int iconWidth = open ? 24 : 0;
    // Centres icon and label as one group: a label of 60 with the icon's 24 starts 42 left of the
    // middle.
    const int start = int(box.center().x()) - (labelWidth + iconWidth) / 2;
    p->setPen(colour);
    if (open) {
        QFont icons(MaterialIcons::fontFamily());
        icons.setPixelSize(18);
        p->setFont(icons);
        p->drawText(QRect(start, int(box.top()), 20, int(box.height())), Qt::AlignCenter, MaterialIcons::named(QStringLiteral("lock")).text());
    }
    p->setFont(labelFont);
    // Placed from box, which has already been through shown(), so the rectangle is not passed
    // through it a second time.
    CellMirror::drawText(*p, QRect(start + iconWidth, int(box.top()), labelWidth + 2, int(box.height())), Qt::AlignLeft | Qt::AlignVCenter, label);
    p->restore();
}

bool SessionsTabDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // Acting on the release alone gives one request per click; the other events keep the default
    // handling.
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const std::optional<QPoint> pos = leftRelease(event);
    // 0 is the index of the only rectangle passed in. A release beside the box, or on a shift that
    // is not open, returns false and asks nothing.
    if (!pos || !index.data(SessionsTabModel::IsOpenRole).toBool() || buttonAt(option, {stateRect(option.rect)}, *pos) != 0)
        return false;
    // Sends the row number only. The receiver looks the shift up in the model and does the asking,
    // so nothing is closed from here.
    emit closeRequested(index.row());
    return true;
}
