/*
 * Lays out and paints one column of order tiles, with a header that tells the page and the total.
 * OrderCallingColumn takes the full list, cuts out the page for the current tick and hands only
 * that page to its OrderCallingGrid. The grid keeps the page, the set of new ids and one animation
 * per tile; each animation step asks for a repaint, and painting reads the state back without
 * changing it. Tiles are not widgets: their rectangles are worked out afresh from the grid's size
 * at each paint.
 */
#include "views/kds/order_calling_column.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "utils/material_icons.h"
#include "views/kds/order_calling_format.h"
#include "views/kds/order_calling_look.h"

using namespace OrderCallingLook;

namespace {

// Pixels between neighbouring tiles, across and down.
constexpr double kGap = 12;

} // namespace

OrderCallingGrid::OrderCallingGrid(Kind kind, QWidget* parent)
    : QWidget(parent)
    , _kind(kind)
{
    setObjectName(kind == Kind::ready ? QStringLiteral("boardReadyGrid") : QStringLiteral("boardPreparingGrid"));
    setMinimumHeight(160);
}

// Replaces the page on show and starts a fade for each tile whose newness changed since the last
// call. Animations are keyed by order id, so a tile keeps its own when it moves to another
// position on the page.
void OrderCallingGrid::setEntries(const QList<KitchenOrder>& entries, const QSet<QString>& newIds, const QColor& secondary)
{
    _entries = entries;
    _secondary = secondary;
    for (const KitchenOrder& order : entries) {
        const bool fresh = newIds.contains(order.id);
        // A reference into the hash: an unknown id inserts a null pointer here, and the assignment
        // below fills that same slot.
        QVariantAnimation*& look = _looks[order.id];
        if (!look) {
            look = new QVariantAnimation(this);
            look->setDuration(350);
            look->setEasingCurve(QEasingCurve::OutCubic);
            look->setStartValue(0.0);
            look->setEndValue(1.0);
            connect(look, &QVariantAnimation::valueChanged, this, [this] { update(); });
            look->setCurrentTime(0);
        }
        const bool wasNew = _newIds.contains(order.id);
        // Only a change of newness moves the animation. An id that was already in the previous set
        // starts none, even if its tile has just come onto the page, and _highlight() then gives
        // the settled value.
        if (fresh != wasNew) {
            // The direction is set before start(), which begins at 0 going forward and at the end
            // going backward. An animation still running is only turned round, so the glow goes
            // back from where it stands instead of jumping.
            look->setDirection(fresh ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
            if (look->state() != QAbstractAnimation::Running)
                look->start();
        }
    }
    // Stored only after the loop, which needs the previous set to tell what changed.
    _newIds = newIds;
    // Tiles that left the page forget their look.
    QSet<QString> shown;
    for (const KitchenOrder& order : entries)
        shown.insert(order.id);
    for (auto it = _looks.begin(); it != _looks.end();) {
        // erase() already returns the next entry, so only the other branch steps the iterator. The
        // animation itself goes once control is back in the event loop.
        if (!shown.contains(it.key())) {
            it.value()->deleteLater();
            it = _looks.erase(it);
        } else
            ++it;
    }
    // Needed even with animations in place: a new order, text or colour may come without any fade
    // to trigger a repaint.
    update();
}

// Strength of the "new" look, from 0 (plain) to 1 (full). While the fade runs it is the eased
// value; otherwise membership of the new ids decides, so a tile at rest is exactly 0 or 1.
double OrderCallingGrid::_highlight(const QString& id) const
{
    const QVariantAnimation* look = _looks.value(id);
    if (!look)
        return _newIds.contains(id) ? 1 : 0;
    if (look->state() != QAbstractAnimation::Running)
        return _newIds.contains(id) ? 1 : 0;
    return look->currentValue().toDouble();
}

// The two kinds switch at different widths: at 580 px a preparing grid has three tiles per row and
// a ready grid two.
int OrderCallingGrid::tilesPerRow() const
{
    return width() >= (_kind == Kind::ready ? 600 : 560) ? 3 : 2;
}

// Places a tile from its index alone, filling rows from the start side. For a ready grid 624 wide
// with ample height, three tiles share 624 - 24 = 600, so each is 200 wide and about 129 high;
// index 4 is row 1, column 1, with its left edge at 212.
QRectF OrderCallingGrid::tileRect(int index) const
{
    const int perRow = tilesPerRow();
    const int pageSize = _kind == Kind::ready ? OrderCallingFormat::kReadyPageSize : OrderCallingFormat::kPreparingPageSize;
    // The rows this page needs (at least two, so that a short page keeps the usual size).
    const int shown = std::max(int(_entries.size()), 2 * perRow);
    // Division rounded up. With three per row, 7 ready entries give (7 + 2) / 3 = 3 rows, while a
    // single entry counts as 6 and gives 2.
    const int rows = (std::min(shown, pageSize) + perRow - 1) / perRow;
    const double aspect = _kind == Kind::ready ? 1.55 : 1.75;
    double tileWidth = (width() - kGap * (perRow - 1)) / perRow;
    double tileHeight = tileWidth / aspect;
    // A full page fits the column's height: smaller tiles rather than cut ones.
    const double inset = _kind == Kind::ready ? 12 : 0; // room for the "NOUVEAU" pill
    const double room = (height() - inset - kGap * (rows - 1)) / rows;
    // Height now rules and the width follows from the aspect. Nine ready tiles in 624 × 336 have
    // (336 - 12 - 24) / 3 = 100 of room each, so they become 100 high and 155 wide. The floor of
    // 40 px wins over the fit when the room is smaller still.
    if (tileHeight > room) {
        tileHeight = std::max(40.0, room);
        tileWidth = tileHeight * aspect;
    }
    const double rowWidth = tileWidth * perRow + kGap * (perRow - 1);
    // Shrunk tiles no longer fill the width, so the block is centred: in the 624 × 336 case the
    // row takes 489 and starts at 67.5.
    const double left = (width() - rowWidth) / 2;
    const int row = index / perRow, col = index % perRow;
    QRectF box(left + col * (tileWidth + kGap), inset + row * (tileHeight + kGap), tileWidth, tileHeight);
    // Mirrors the box for right-to-left layouts: in a width of 624, a tile spanning 0 to 200 moves
    // to 424 to 624.
    if (layoutDirection() == Qt::RightToLeft)
        box.moveLeft(width() - box.right());
    return box;
}

void OrderCallingGrid::_paintEmpty(QPainter& p) const
{
    const bool ready = _kind == Kind::ready;
    const QRectF area = rect();
    // The icon starts 56 above the centre and the text line ends 48 below it, which keeps the pair
    // roughly centred.
    const QRectF iconBox(area.center().x() - 32, area.center().y() - 56, 64, 64);
    drawIcon(p, iconBox, ready ? QStringLiteral("check_circle") : QStringLiteral("soup_kitchen"), QColor(muted), 56);
    QFont font;
    font.setPixelSize(18);
    font.setWeight(QFont::DemiBold);
    p.setFont(font);
    p.setPen(QColor(muted));
    p.drawText(QRectF(area.left() + 12, iconBox.bottom() + 10, area.width() - 24, 30), Qt::AlignCenter,
               ready ? QStringLiteral("Les commandes prêtes s'affichent ici") : QStringLiteral("Aucune commande en préparation"));
}

// Paints from the outside in: the tile, the channel line at the top, the tent line at the bottom
// if there is one, and last the call number in whatever height remains. Sizes follow the box
// height within limits, so small tiles keep legible text.
void OrderCallingGrid::_paintTile(QPainter& p, const QRectF& box, const KitchenOrder& order) const
{
    const bool ready = _kind == Kind::ready;
    const QColor green(OrderCallingFormat::kReadyGreen);
    const double h = ready ? _highlight(order.id) : 0;
    const double pad = std::clamp(box.height() * 0.1, 8.0, 16.0);
    QPainterPath shape;
    // The inset is half the widest border: at full highlight the pen is 1.5 + 1.0 = 2.5 wide, so
    // its outer half of 1.25 stays inside the box.
    shape.addRoundedRect(box.adjusted(1.25, 1.25, -1.25, -1.25), 14, 14);
    if (ready) {
        // The highlight moves the fill from 14 % to 28 % green, while the border grows more opaque
        // and thicker in step.
        p.fillPath(shape, blend(QColor(tile), green, 0.14 + 0.14 * h));
        QColor border = green;
        border.setAlphaF(float(0.65 + 0.35 * h));
        p.strokePath(shape, QPen(border, 1.5 + 1.0 * h));
    } else {
        p.fillPath(shape, QColor(tile));
        p.strokePath(shape, QPen(QColor(tileBorder), 1.2));
    }

    // Channel line.
    const double lineHeight = std::clamp(box.height() * 0.16, 14.0, 24.0);
    const QRectF top(box.left() + pad, box.top() + pad * 0.8, box.width() - 2 * pad, lineHeight);
    const QColor channelInk = ready ? green : QColor(muted);
    drawIcon(p, QRectF(top.left(), top.top(), lineHeight, lineHeight), OrderCallingFormat::channelIconName(order), channelInk,
             lineHeight * 0.9);
    QFont small;
    small.setPixelSize(int(std::clamp(lineHeight * 0.62, 10.0, 15.0)));
    small.setWeight(QFont::Bold);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    p.setFont(small);
    p.setPen(channelInk);
    // The pill follows the set itself, not the fade: it appears and goes at once while the colours
    // ease.
    const bool fresh = ready && _newIds.contains(order.id);
    if (fresh) {
        // The pill sits astride the tile's top edge so that the channel line keeps its room.
        QFont pillFont = small;
        pillFont.setWeight(QFont::Black);
        // Inside this block the local string hides the colour constant of the same name, which is
        // used again further down.
        const QString text = QStringLiteral("NOUVEAU");
        const double w = QFontMetricsF(pillFont).horizontalAdvance(text) + 16;
        const double pillHeight = lineHeight + 2;
        // Rises about half its height above the tile. With the tallest line, 24, the pill is 26
        // high and starts 12 above the box, which is the inset tileRect() leaves over the first
        // row and the gap between later rows.
        const QRectF pill(box.right() - pad - w, box.top() - pillHeight / 2 + 1, w, pillHeight);
        p.setPen(QPen(QColor(tile), 2));
        p.setBrush(green);
        p.drawRoundedRect(pill, pillHeight / 2, pillHeight / 2);
        p.setFont(pillFont);
        p.setPen(QColor(readyInk));
        p.drawText(pill, Qt::AlignCenter, text);
        // The channel label is drawn next and relies on the small font and the channel ink.
        p.setFont(small);
        p.setPen(channelInk);
    }
    const double labelRight = top.right();
    const QRectF labelBox(top.left() + lineHeight + 6, top.top(), labelRight - top.left() - lineHeight - 6, lineHeight);
    p.drawText(labelBox, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(small).elidedText(OrderCallingFormat::channelLabel(order), Qt::ElideRight, int(labelBox.width())));

    // Tent line.
    const QString tent = order.tentNumber ? order.tentNumber->trimmed() : QString();
    double bottom = box.bottom() - pad * 0.8;
    if (!tent.isEmpty()) {
        const QRectF tentBox(box.left() + pad, bottom - lineHeight, box.width() - 2 * pad, lineHeight);
        p.setFont(small);
        p.setPen(ready ? QColor(text) : _secondary);
        const QString line = ready ? QStringLiteral("CHEVALET ") + tent : QStringLiteral("C-") + tent;
        p.drawText(tentBox, Qt::AlignCenter, QFontMetrics(small).elidedText(line, Qt::ElideRight, int(tentBox.width())));
        bottom = tentBox.top();
    }

    // The number, as large as the tile allows.
    const QRectF numberBox(box.left() + pad, top.bottom() + 2, box.width() - 2 * pad, bottom - top.bottom() - 4);
    const QString number = OrderCallingFormat::formatCallNumber(order.orderNumber);
    QFont big;
    big.setWeight(QFont::Black);
    // First sized by height, then reduced in proportion if too wide. In a ready box 60 high and
    // 150 wide the size is 54; a number measuring 200 is brought to 54 × 150 / 200 = 40.5, cut to
    // 40.
    double size = numberBox.height() * (ready ? 0.9 : 0.78);
    big.setPixelSize(std::max(10, int(size)));
    const double advance = QFontMetricsF(big).horizontalAdvance(number);
    if (advance > numberBox.width()) {
        size = size * numberBox.width() / advance;
        big.setPixelSize(std::max(8, int(size)));
    }
    p.setFont(big);
    p.setPen(ready ? QColor(Qt::white) : QColor(text));
    p.drawText(numberBox, Qt::AlignCenter, number);
}

void OrderCallingGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (_entries.isEmpty()) {
        _paintEmpty(p);
        return;
    }
    // Painted in index order, so a pill that reaches up into the gap lies over the row painted
    // before it.
    for (int i = 0; i < int(_entries.size()); ++i)
        _paintTile(p, tileRect(i), _entries[i]);
}

OrderCallingColumn::OrderCallingColumn(OrderCallingGrid::Kind kind, QWidget* parent)
    : QFrame(parent)
    , _kind(kind)
{
    const bool ready = kind == OrderCallingGrid::Kind::ready;
    setObjectName(ready ? QStringLiteral("boardReadyColumn") : QStringLiteral("boardPreparingColumn"));
    // The selector is built from objectName(), so the name has to be set first. Limiting the rule
    // to that name keeps the frame and background off the child widgets.
    setStyleSheet(QStringLiteral("#%1{background:%2;border:%3;border-radius:18px;}")
                      .arg(objectName(), css(QColor(panel)),
                           ready ? QStringLiteral("2px solid ") + css(QColor(OrderCallingFormat::kReadyGreen))
                                 : QStringLiteral("1px solid ") + css(QColor(tileBorder))));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 16, 18, 18);
    column->setSpacing(14);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    _icon = new QLabel(this);
    header->addWidget(_icon);
    auto* title = new QLabel(ready ? QStringLiteral("PRÊT À RETIRER") : QStringLiteral("EN PRÉPARATION"), this);
    title->setObjectName(ready ? QStringLiteral("boardReadyTitle") : QStringLiteral("boardPreparingTitle"));
    title->setStyleSheet(QStringLiteral("color:%1;font-size:22px;font-weight:900;letter-spacing:1px;background:transparent;border:none;")
                             .arg(ready ? css(QColor(OrderCallingFormat::kReadyGreen)) : css(QColor(text))));
    header->addWidget(title, 1);
    _pageChip = new QLabel(this);
    _pageChip->setObjectName(QStringLiteral("boardPageChip"));
    _pageChip->setStyleSheet(QStringLiteral("color:%1;background:%2;border:1px solid %3;border-radius:10px;padding:4px 10px;"
                                            "font-size:14px;font-weight:700;")
                                 .arg(css(QColor(muted)), css(QColor(tile)), css(QColor(tileBorder))));
    header->addWidget(_pageChip);
    _countChip = new QLabel(this);
    _countChip->setObjectName(QStringLiteral("boardCountChip"));
    _countChip->setAlignment(Qt::AlignCenter);
    _countChip->setMinimumWidth(44);
    header->addWidget(_countChip);
    column->addLayout(header);
    _grid = new OrderCallingGrid(kind, this);
    column->addWidget(_grid, 1);
}

// Refreshes the header and passes one page to the grid. With 20 ready orders and tick 4 there are
// 3 pages and 4 % 3 = 1, so the chip reads "Page 2/3", the grid gets entries 9 to 17 and the count
// still says 20.
void OrderCallingColumn::setOrders(const QList<KitchenOrder>& all, int tick, const QSet<QString>& newIds, const QColor& secondary)
{
    const bool ready = _kind == OrderCallingGrid::Kind::ready;
    const QColor accent = ready ? QColor(OrderCallingFormat::kReadyGreen) : secondary;
    _icon->setPixmap(iconPixmap(ready ? QStringLiteral("check_circle") : QStringLiteral("schedule"), accent, 26));
    _icon->setStyleSheet(QStringLiteral("background:transparent;border:none;"));
    int page = 0, pages = 1;
    const QList<KitchenOrder> shown = OrderCallingFormat::pageOf(
        all, ready ? OrderCallingFormat::kReadyPageSize : OrderCallingFormat::kPreparingPageSize, tick, &page, &pages);
    // pageOf() counts pages from 0, the chip from 1.
    _pageChip->setText(QStringLiteral("Page %1/%2").arg(page + 1).arg(pages));
    _pageChip->setVisible(pages > 1);
    _countChip->setText(QString::number(all.size()));
    if (ready)
        _countChip->setStyleSheet(QStringLiteral("color:%1;background:%2;border:none;border-radius:10px;padding:4px 10px;"
                                                 "font-size:18px;font-weight:900;")
                                      .arg(css(QColor(readyInk)), css(accent)));
    else
        _countChip->setStyleSheet(QStringLiteral("color:%1;background:%2;border:1px solid %3;border-radius:10px;padding:4px 10px;"
                                                 "font-size:18px;font-weight:900;")
                                      .arg(css(accent), css(withAlpha(accent, 0.16)), css(withAlpha(accent, 0.40))));
    // The new ids go through unfiltered, so they may name orders that are on another page.
    _grid->setEntries(shown, newIds, secondary);
}

// Uses the same formatter as the painting, so the strings match what the tiles show, for the
// current page only.
QStringList OrderCallingColumn::shownNumbers() const
{
    QStringList numbers;
    for (const KitchenOrder& order : _grid->entries())
        numbers << OrderCallingFormat::formatCallNumber(order.orderNumber);
    return numbers;
}

QString OrderCallingColumn::pageChipText() const
{
    // isVisibleTo() asks whether the chip would show with its column, so the answer also holds
    // before the column is on screen.
    return _pageChip->isVisibleTo(const_cast<OrderCallingColumn*>(this)) ? _pageChip->text() : QString();
}

QString OrderCallingColumn::countText() const
{
    return _countChip->text();
}
