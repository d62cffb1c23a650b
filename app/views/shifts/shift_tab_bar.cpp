/*
 * Measures and paints tabs of an icon and a label, laid out according to two flags, compact and
 * scrolling. fitTo sets the flags from the dialog's size and makes QTabBar lay its tabs again;
 * that layout asks the size hints here, and paintEvent then draws into the rectangles it gave. The
 * label font, the margins and the cut label are shared helpers or repeated figures that measuring
 * and painting must agree on.
 */
#include "views/shifts/shift_tab_bar.h"

#include <algorithm>

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include "config/app_theme.h"
#include "utils/material_icons.h"
#include "views/widgets/cell_mirror.h"

namespace {

constexpr int kIconSize = 20;
constexpr int kPadding = 14;
constexpr int kGap = 6;

} // namespace

ShiftTabBar::ShiftTabBar(QWidget* parent)
    : QTabBar(parent)
{
    setDrawBase(false);
    setExpanding(true);
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideRight);
    setFocusPolicy(Qt::StrongFocus);
    // With the width ignored, long labels do not force a minimum width on the dialog.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

int ShiftTabBar::addShiftTab(const QString& iconName, const QString& label)
{
    const int index = addTab(label);
    // Glyphs are matched to tabs by index alone, so a tab added, moved or removed through
    // QTabBar's own calls would put the two out of step.
    _glyphs.insert(index, MaterialIcons::named(iconName).text());
    setTabToolTip(index, label);
    return index;
}

void ShiftTabBar::fitTo(const QSize& dialogSize)
{
    const bool compact = dialogSize.height() < kLowHeight;
    // A dialog of 700 x 400 is compact and so scrolls as well; one of 500 x 700 scrolls but keeps
    // the icon over the label.
    const bool scrolling = compact || dialogSize.width() < kNarrowWidth;
    if (compact == _compact && scrolling == _scrolling)
        return;
    _compact = compact;
    _scrolling = scrolling;
    setExpanding(!scrolling);
    setUsesScrollButtons(scrolling);
    // Setting the icon size marks the tabs' layout stale, so they are laid again with the new
    // size hints (the other setters return early when their value does not change).
    setIconSize(QSize(kIconSize, kIconSize));
    updateGeometry();
    update();
}

QFont ShiftTabBar::_labelFont(bool selected) const
{
    QFont label = font();
    label.setPixelSize(14);
    label.setBold(selected);
    return label;
}

QFont ShiftTabBar::_iconFont() const
{
    QFont icon(MaterialIcons::fontFamily());
    icon.setPixelSize(kIconSize);
    return icon;
}

QSize ShiftTabBar::tabSizeHint(int index) const
{
    // The bold width, so that the selected tab does not grow.
    const int textWidth = QFontMetrics(_labelFont(true)).horizontalAdvance(tabText(index));
    const int textHeight = QFontMetrics(_labelFont(true)).height();
    if (_compact) {
        // A tab never wider than the bar between its scroll arrows: its label is cut instead.
        const int natural = kPadding * 2 + kIconSize + kGap + textWidth;
        // In a bar 180 px wide the room is max(120, 116) = 120, so a tab that wants 144 is held to
        // 120. A bar without a width yet sets no limit.
        const int room = width() > 0 ? std::max(120, width() - 64) : natural;
        return {std::min(natural, room), std::max(44, textHeight + 18)};
    }
    // The label stands under the icon, so the wider of the two sets the width and the heights add
    // up: a text 17 px high gives 20 + 6 + 17 + 18 = 61.
    return {kPadding * 2 + std::max(kIconSize, textWidth), std::max(60, kIconSize + kGap + textHeight + 18)};
}

QSize ShiftTabBar::minimumTabSizeHint(int index) const
{
    // Scrolling tabs keep their natural width; shared ones may be squeezed, their label cut.
    if (_scrolling)
        return tabSizeHint(index);
    QSize hint = tabSizeHint(index);
    // A shared tab may shrink to 48 px plus the width of this short sample, whatever its own label
    // says.
    hint.setWidth(kPadding * 2 + kIconSize + QFontMetrics(_labelFont(true)).horizontalAdvance(QStringLiteral("Mou…")));
    return hint;
}

QRect ShiftTabBar::_labelRect(int index) const
{
    // Same margins as the room in paintEvent; if they differed, the label would be cut for another
    // width than the one it is painted in.
    const QRect room = tabRect(index).adjusted(8, 4, -8, -4);
    if (_compact)
        return room.adjusted(kIconSize + kGap, 0, 0, 0);
    return room.adjusted(0, kIconSize + kGap, 0, 0);
}

QString ShiftTabBar::shownLabel(int index) const
{
    if (index < 0 || index >= count())
        return {};
    const QFontMetrics metrics(_labelFont(index == currentIndex()));
    return metrics.elidedText(tabText(index), Qt::ElideRight, _labelRect(index).width());
}

void ShiftTabBar::paintEvent(QPaintEvent* event)
{
    // QTabBar's own painting is not called, so background, selected card, focus ring, icon and
    // label are all drawn here. The scroll arrows are child buttons and paint themselves.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = AppTheme::accentBlueOf(this);
    const QColor muted = AppTheme::textMutedOf(this);
    painter.fillRect(rect(), AppTheme::panelRecessedOf(this));
    for (int i = 0; i < count(); ++i) {
        const QRect tab = tabRect(i);
        if (!tab.intersects(event->rect()))
            continue;
        const bool selected = i == currentIndex();
        if (selected) {
            QPainterPath shape;
            shape.addRoundedRect(QRectF(tab.adjusted(2, 3, -2, -1)), 8, 8);
            painter.fillPath(shape, AppTheme::cardOf(this));
            painter.fillRect(QRect(tab.left() + 6, tab.bottom() - 3, tab.width() - 12, 3), accent);
        }
        if (selected && hasFocus()) {
            painter.setPen(QPen(accent, 2, Qt::DotLine));
            painter.drawRoundedRect(QRectF(tab.adjusted(4, 5, -4, -5)), 6, 6);
        }
        const QColor colour = selected ? accent : muted;
        const QString label = shownLabel(i);
        const QFont labelFont = _labelFont(selected);
        const QRect room = tab.adjusted(8, 4, -8, -4);
        painter.setPen(colour);
        if (_compact) {
            // Icon and label centred together on one line.
            const int textWidth = QFontMetrics(labelFont).horizontalAdvance(label);
            // In a room of 120 px a label of 60 makes a group of 20 + 6 + 60 = 86, which starts 17
            // px in. A label already cut by shownLabel fills the room.
            const int groupWidth = std::min(room.width(), kIconSize + kGap + textWidth);
            const int left = room.left() + (room.width() - groupWidth) / 2;
            const bool rtl = layoutDirection() == Qt::RightToLeft;
            QRect icon(left, room.top(), kIconSize, room.height());
            QRect text(left + kIconSize + kGap, room.top(), groupWidth - kIconSize - kGap, room.height());
            // Right to left, the same group is kept but the icon takes its right end and the text
            // its left.
            if (rtl) {
                icon.moveLeft(left + groupWidth - kIconSize);
                text.moveLeft(left);
            }
            painter.setFont(_iconFont());
            CellMirror::drawTextAsPlaced(painter, icon, Qt::AlignCenter, _glyphs.value(i));
            painter.setFont(labelFont);
            CellMirror::drawTextAsPlaced(painter, text, Qt::AlignVCenter | Qt::AlignLeft, label);
        } else {
            painter.setFont(_iconFont());
            CellMirror::drawTextAsPlaced(painter, QRect(room.left(), room.top() + 2, room.width(), kIconSize), Qt::AlignCenter, _glyphs.value(i));
            painter.setFont(labelFont);
            CellMirror::drawTextAsPlaced(painter, room.adjusted(0, kIconSize + kGap, 0, 0), Qt::AlignHCenter | Qt::AlignTop, label);
        }
    }
}
