/*
 * Draws one floor as a button whose content comes from the last summary given to setSummary.
 * alertText picks the single alert, sizeHint reserves the room, and paintEvent draws the ground
 * and border, then branches into the card or the tile. For a tile, the widths in sizeHint mirror
 * the steps of paintEvent, so a gap, font or badge changed in one must be changed in the other.
 */
#include "views/restaurant/floor_plan_rail_card.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QTextLayout>

#include "config/app_theme.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/cell_mirror.h"

using CartViews::withAlpha;

namespace {

const QColor kRed = QColor(0xDC, 0x26, 0x26);
const QColor kReadyGreen = QColor(0x05, 0x96, 0x69);
const QColor kLeisureGreen = QColor(0x10, 0xB9, 0x81);
const QColor kAmber = QColor(0xD9, 0x77, 0x06);

// Caps the name in both sizeHint and paintEvent, so that the two agree.
constexpr int kTileNameWidth = 132;

// The name on at most `lines` lines of `width`, the last one cut with an ellipsis.
QStringList wrapped(const QString& text, const QFont& font, qreal width, int lines)
{
    QStringList out;
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QFontMetricsF metrics(font);
    for (int i = 0; i < lines; ++i) {
        // Invalid once the text is used up, so a short name gives fewer lines than allowed.
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // The last allowed line does not reach the end of the text. The whole rest from its start
        // is elided, not just the words that fit, so that the ellipsis appears: with 2 lines
        // allowed and text for 3, the second entry is the cut one.
        if (i == lines - 1 && line.textStart() + line.textLength() < text.size()) {
            out << metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
            break;
        }
        out << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return out;
}

// A rounded badge at `left` on the row centred on `centreY`; gives its width.
qreal drawBadge(QPainter& painter, qreal left, qreal centreY, const QString& text, const QColor& ground, const QColor& ink, const QFont& font)
{
    const QFontMetricsF metrics(font);
    // 7 on each side of the text: a text 30 wide makes a badge 44 wide. The width is returned so
    // that the caller can place what follows.
    const qreal width = metrics.horizontalAdvance(text) + 14;
    const QRectF box(left, centreY - 10, width, 20);
    QPainterPath shape;
    shape.addRoundedRect(box, 10, 10);
    painter.fillPath(shape, ground);
    painter.setFont(font);
    painter.setPen(ink);
    CellMirror::drawText(painter, box, Qt::AlignCenter, text);
    return width;
}

} // namespace

FloorRailCard::FloorRailCard(Form form, QWidget* parent)
    : QPushButton(parent)
    , _form(form)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // A card fills the width it is given while a tile keeps to its hint; neither grows in height.
    setSizePolicy(form == Form::card ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void FloorRailCard::setSummary(const FloorRailSummary& summary)
{
    _summary = summary;
    setText(summary.name + QStringLiteral("  ") + summary.occupancyText());
    setProperty("selected", summary.selected);
    // The alert is painted and not part of the button's text, so it is handed to screen readers
    // here.
    setAccessibleDescription(alertText());
    // A tile's width depends on the name, the occupancy and the alert, so the layout must ask for
    // the hint again.
    updateGeometry();
    update();
}

QString FloorRailCard::alertText() const
{
    // The first match wins: a floor both expired and ready shows only the expiry, and on a card
    // "Prêt" hides the count of sessions. A tile stops after the expiry, so its ready dot has no
    // text here.
    if (_summary.expired)
        return QStringLiteral("EXPIRÉ");
    if (_form == Form::tile)
        return QString();
    if (_summary.ready)
        return QStringLiteral("Prêt");
    if (_summary.openSessions >= 1)
        return QString::number(_summary.openSessions) + QStringLiteral(" en cours");
    return QString();
}

QSize FloorRailCard::minimumSizeHint() const
{
    return sizeHint();
}

QSize FloorRailCard::sizeHint() const
{
    if (_form == Form::card)
        return {150, 74};
    QFont bold = font();
    bold.setPixelSize(13);
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    QFont small = bold;
    small.setPixelSize(11);
    const QFontMetrics smallMetrics(small);
    // Left to right as painted: margin 12, icon 16, gap 6, name, gap 8, badge with its 14 of
    // padding, margin 12. A name of 200 and an occupancy text of 30 give 12 + 16 + 6 + 132 + 8 +
    // 30 + 14 + 12 = 230.
    int width = 12 + 16 + 6 + std::min(metrics.horizontalAdvance(_summary.name), kTileNameWidth) + 8 + smallMetrics.horizontalAdvance(_summary.occupancyText()) + 14 + 12;
    if (_summary.expired)
        width += 6 + smallMetrics.horizontalAdvance(QStringLiteral("EXPIRÉ")) + 14;
    else if (_summary.ready)
        width += 6 + 8;
    return {width, 44};
}

void FloorRailCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool selected = _summary.selected;
    // The theme of the window: the rail's transparent scroll area gives the card a dark palette.
    const QWidget* theme = window();
    // The chosen floor in the fixed blue of the floor plan: white reads on it in both themes.
    const QColor blue = QColor(0x25, 0x63, 0xEB);
    const QColor background = selected ? blue : AppTheme::tableHeaderOf(theme);
    QColor border = AppTheme::borderOf(theme);
    qreal borderWidth = 1;
    if (selected) {
        border = blue;
        borderWidth = 1.5;
    } else if (_summary.expired) {
        border = withAlpha(kRed, 0.75);
        borderWidth = 1.5;
    }
    // Tested last so that focus shows over the other borders. On the blue of a selected floor a
    // blue ring would vanish, so the text colour is used there.
    if (hasFocus()) {
        border = selected ? AppTheme::textOf(theme) : blue;
        borderWidth = 2.5;
    }
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath shape;
    shape.addRoundedRect(frame, 12, 12);
    painter.fillPath(shape, isDown() ? background.darker(108) : background);
    painter.setPen(QPen(border, borderWidth));
    painter.drawPath(shape);

    // From here on positions are written for left to right and the direction is handed to the
    // mirror; new texts and icons should go through CellMirror as those below do.
    CellMirror mirror(painter, QRectF(rect()), isRightToLeft());
    const QColor ink = selected ? QColor(Qt::white) : AppTheme::textOf(theme);
    const QColor iconColour = selected ? QColor(Qt::white) : _summary.hasBilliardTables ? kLeisureGreen : blue;
    QFont name = font();
    name.setBold(true);
    name.setPixelSize(_form == Form::card ? 14 : 13);
    QFont small = font();
    small.setBold(true);
    small.setPixelSize(11);
    const QColor occupancyInk = selected ? QColor(Qt::white) : _summary.occupied > 0 ? kAmber : AppTheme::textMutedOf(theme);
    const QColor occupancyGround = selected ? withAlpha(Qt::white, 0.22) : _summary.occupied > 0 ? withAlpha(kAmber, 0.16) : withAlpha(AppTheme::borderOf(theme), 0.6);

    if (_form == Form::card) {
        const int iconSize = 20;
        const QRectF iconBox(12, 10, iconSize, iconSize);
        CellMirror::drawUpright(painter, iconBox, [&](QPainter& p, const QRectF& box) {
            glyphIcon(_summary.iconName, iconColour, iconSize).paint(&p, box.toRect());
        });
        const qreal textLeft = iconBox.right() + 8;
        const qreal textWidth = width() - textLeft - 10;
        const QStringList lines = wrapped(_summary.name, name, textWidth, 2);
        painter.setFont(name);
        painter.setPen(ink);
        const qreal lineHeight = QFontMetricsF(name).height();
        for (int i = 0; i < lines.size(); ++i)
            CellMirror::drawText(painter, QRectF(textLeft, 10 + i * lineHeight, textWidth, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, lines.at(i));
        // The badge row hangs from the bottom edge: at the hinted height of 74 its centre is 56
        // and the badges span 46 to 66.
        const qreal badgesY = height() - 18;
        qreal left = 12 + drawBadge(painter, 12, badgesY, _summary.occupancyText(), occupancyGround, occupancyInk, small) + 6;
        const QString alert = alertText();
        if (_summary.expired)
            drawBadge(painter, left, badgesY, alert, kRed, Qt::white, small);
        else if (_summary.ready)
            drawBadge(painter, left, badgesY, alert, selected ? withAlpha(Qt::white, 0.22) : withAlpha(kReadyGreen, 0.16), selected ? QColor(Qt::white) : kReadyGreen, small);
        else if (!alert.isEmpty())
            drawBadge(painter, left, badgesY, alert, selected ? withAlpha(Qt::white, 0.22) : withAlpha(kLeisureGreen, 0.16), selected ? QColor(Qt::white) : kLeisureGreen, small);
        return;
    }

    const qreal centreY = height() / 2.0;
    const QRectF iconBox(12, centreY - 8, 16, 16);
    CellMirror::drawUpright(painter, iconBox, [&](QPainter& p, const QRectF& box) {
        glyphIcon(_summary.iconName, iconColour, 16).paint(&p, box.toRect());
    });
    painter.setFont(name);
    painter.setPen(ink);
    const QFontMetricsF metrics(name);
    const qreal nameWidth = std::min<qreal>(metrics.horizontalAdvance(_summary.name), kTileNameWidth);
    const QRectF nameBox(iconBox.right() + 6, 0, nameWidth + 1, height());
    // Elided against the full 132 rather than the measured box, so rounding cannot cut a name that
    // fits. A shorter name pulls the badge in beside it.
    CellMirror::drawText(painter, nameBox, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(_summary.name, Qt::ElideRight, kTileNameWidth));
    qreal left = nameBox.right() + 8;
    left += drawBadge(painter, left, centreY, _summary.occupancyText(), occupancyGround, occupancyInk, small) + 6;
    if (_summary.expired) {
        drawBadge(painter, left, centreY, QStringLiteral("EXPIRÉ"), kRed, Qt::white, small);
    } else if (_summary.ready) {
        // A dot 8 across starting at `left`, matching the 6 + 8 that sizeHint sets aside.
        painter.setPen(Qt::NoPen);
        painter.setBrush(selected ? QColor(Qt::white) : kReadyGreen);
        painter.drawEllipse(QPointF(left + 4, centreY), 4, 4);
    }
}
