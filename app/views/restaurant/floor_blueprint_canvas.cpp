/*
 * Draws the current floor as a scaled plan and finds the table under a point from the same boxes
 * it paints. computeEntries() turns the workspace's frame into one entry per table, holding its
 * state and its box in widget coordinates, pan and zoom included. That list is cached until
 * something drops it: a workspace change, a resize, a new filter or refresh(). Painting goes from
 * the plan's ground and grid to the tables and ends with the caption, so the words lie on top.
 * Code that changes the pan or the zoom must drop the cache too, or the boxes no longer fit the
 * plan.
 */
#include "views/restaurant/floor_blueprint_canvas.h"

#include <algorithm>

#include <QPainter>
#include <QPainterPath>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "providers/billiard_provider.h"
#include "providers/cart_provider.h"
#include "providers/settings_provider.h"
#include "views/restaurant/floor_plan_positions.h"
#include "views/restaurant/floor_plan_workspace.h"
#include "views/restaurant/floor_table_furniture.h"
#include "views/restaurant/table_access_gate.h"

namespace {

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// A t of 0 gives `from` and 1 gives `to`; at 0.09 a channel going from 1.0 to 0.0 becomes 0.91.
// Alpha is not carried over, so the result is opaque.
QColor blend(const QColor& from, const QColor& to, double t)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t), float(from.greenF() + (to.greenF() - from.greenF()) * t),
        float(from.blueF() + (to.blueF() - from.blueF()) * t));
}

QFont captionFont(double px, int weight, double spacing)
{
    QFont font;
    // Pixel sizes are whole numbers: the hint's 10.5 is rounded to 11.
    font.setPixelSize(qRound(px));
    font.setWeight(QFont::Weight(weight));
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return font;
}

} // namespace

FloorBlueprintCanvas::FloorBlueprintCanvas(FloorPlanWorkspace& workspace, QWidget* parent)
    : QWidget(parent)
    , _workspace(workspace)
{
    setObjectName(QStringLiteral("floorBlueprintCanvas"));
    setFocusPolicy(Qt::StrongFocus);
    // Lets move events arrive with no button held down, which a hover needs.
    setMouseTracking(true);
    _longPress.setSingleShot(true);
    _longPress.setInterval(kLongPressMs);
    connect(&_longPress, &QTimer::timeout, this, &FloorBlueprintCanvas::onLongPress);
    connect(&_workspace, &FloorPlanWorkspace::changed, this, &FloorBlueprintCanvas::invalidate);
}

// Computes nothing itself: the next call of entries() rebuilds the list, and update() merges
// several requests into one paint.
void FloorBlueprintCanvas::invalidate()
{
    _entries.reset();
    update();
}

void FloorBlueprintCanvas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The plan is fitted to the widget's size, so the cached boxes are wrong as soon as that
    // changes.
    invalidate();
}

void FloorBlueprintCanvas::refresh()
{
    // Must come first: entryOf() below then searches a list rebuilt from the current frame, not
    // the old one that still holds a removed table.
    _entries.reset();
    // A table that left the plan (another station deleted it, the operator changed) takes its
    // drag and its focus ring with it.
    if (_dragTable && (!_workspace.editMode() || !entryOf(_dragTable->id)))
        cancelDrag();
    if (!_focusedId.isEmpty() && !entryOf(_focusedId))
        _focusedId.clear();
    update();
}

// True both when no floor is chosen and when the floor has no table to show; in either case
// paintEvent() stops after the background.
bool FloorBlueprintCanvas::isEmptyFloor() const
{
    return !_workspace.frame().floor || _workspace.frame().shown.isEmpty();
}

void FloorBlueprintCanvas::setStatusFilter(std::optional<FloorStatusFilter> filter)
{
    // An empty value hands the choice back to the filter in the workspace's frame. The filter goes
    // into each table's state, hence the dropped cache.
    _filter = filter;
    invalidate();
}

FloorStatusFilter FloorBlueprintCanvas::statusFilter() const
{
    return _filter ? *_filter : _workspace.frame().filter;
}

// Fits the floor to the widget before pan and zoom. Its box and scale are therefore unzoomed, and
// callers apply viewTransform() or multiply by _zoom themselves.
FloorBlueprintLayout::Plan FloorBlueprintCanvas::plan() const
{
    return FloorBlueprintLayout::fit(FloorBlueprintLayout::planSize(_workspace.frame().floor), QSizeF(size()));
}

QTransform FloorBlueprintCanvas::viewTransform() const
{
    QTransform transform;
    // Points are scaled first and then moved, although the calls read the other way round. With a
    // zoom of 2 and a pan of (10, 20), the point (50, 30) lands on (110, 80), so the pan is in
    // widget pixels whatever the zoom.
    transform.translate(_pan.x(), _pan.y());
    transform.scale(_zoom, _zoom);
    return transform;
}

QList<FloorBlueprintCanvas::Entry> FloorBlueprintCanvas::entries() const
{
    if (!_entries)
        _entries = computeEntries();
    // Returned by value, which is cheap as QList shares its data; a caller's list stays whole if
    // the cache is dropped while it is being read.
    return *_entries;
}

QList<FloorBlueprintCanvas::Entry> FloorBlueprintCanvas::computeEntries() const
{
    QList<Entry> all;
    if (isEmptyFloor())
        return all;
    const FloorPlanFrame& frame = _workspace.frame();
    const FloorBlueprintLayout::Plan p = plan();
    const QHash<QString, QPointF> positions
        = FloorPlanPositions::normalized(frame.shown, p.units.width(), p.units.height(), _workspace.dragPositions());
    RootHolders* holders = RootHolders::of(this);
    FloorBlueprintTableState::Inputs inputs;
    inputs.leisureAddon = _workspace.settings().billiardAddonEnabled();
    inputs.billiard = holders && inputs.leisureAddon ? &holders->billiard() : nullptr;
    // Read once for the whole pass, so the tables' states are computed for the same moment.
    inputs.now = QDateTime::currentDateTime();
    inputs.editMode = _workspace.editMode();
    inputs.filter = statusFilter();
    inputs.scale = p.scale;
    const QTransform transform = viewTransform();
    for (const RestaurantTable& table : frame.shown) {
        Entry entry;
        entry.table = table;
        // A table without an entry in the normalized positions falls back to its stored place.
        entry.position = positions.value(table.id, QPointF(table.posX, table.posY));
        // The inputs object is shared by the loop, so these three per-table values must be set on
        // each pass, or a table would take over the previous one's. In edit mode access is left
        // empty and the gate is not asked.
        inputs.ready = frame.ready.isTableReady(table);
        inputs.selected = frame.selected && frame.selected->id == table.id;
        inputs.access = inputs.editMode ? std::nullopt
                                        : std::optional(TableAccessGate::evaluate(this, _workspace.settings(), _workspace.cart(), table));
        entry.state = FloorBlueprintTableState::of(table, _workspace.cart(), inputs);
        // The order matters: the box is built at the plan's scale, shifted to the plan's corner
        // and only then panned and zoomed. The result is in widget coordinates, ready for hit()
        // and paintTable().
        entry.box = transform.mapRect(FloorBlueprintLayout::tableBox(entry.position, table, p.scale).translated(p.box.topLeft()));
        all << entry;
    }
    return all;
}

std::optional<FloorBlueprintCanvas::Entry> FloorBlueprintCanvas::entryOf(const QString& tableId) const
{
    for (const Entry& entry : entries())
        if (entry.table.id == tableId)
            return entry;
    return std::nullopt;
}

QList<FloorBlueprintLabelRow> FloorBlueprintCanvas::labelsOf(const Entry& entry) const
{
    const FloorBlueprintLabelColors colors{AppTheme::textOf(this), AppTheme::textMutedOf(this), AppTheme::primaryGreenOf(this),
        AppTheme::isDarkContext(this)};
    return FloorBlueprintLabels::rowsFor(entry.table, entry.state, _workspace.editMode(), colors, QDateTime::currentDateTime());
}

// In the table's box (its top left at 0, 0).
QRectF FloorBlueprintCanvas::labelArea(const Entry& entry, double scale) const
{
    const QRectF surface = FloorBlueprintLayout::touchSurface(QRectF(QPointF(0, 0), entry.box.size()), entry.table, scale);
    // The padding follows the scale within limits. At scale 1 it is 6 by 4; at 0.5 it would be 3
    // by 2 but is held at 4 by 3; at 2 it would be 12 by 8 and is cut to 10 by 8. The scale passed
    // in must include the zoom, as the entry's box does.
    const double padX = std::clamp(6 * scale, 4.0, 10.0);
    const double padY = std::clamp(4 * scale, 3.0, 8.0);
    return surface.adjusted(padX, padY, -padX, -padY);
}

// Measures the same rows and the same area that paintTable() hands to the label painter.
double FloorBlueprintCanvas::labelScaleOf(const Entry& entry) const
{
    return FloorBlueprintLabels::fitFactor(labelsOf(entry), labelArea(entry, plan().scale * _zoom));
}

QString FloorBlueprintCanvas::captionText() const
{
    return FloorBlueprintLayout::captionText(_workspace.frame().floor, _workspace.frame().shown);
}

bool FloorBlueprintCanvas::showsHint() const
{
    return !isEmptyFloor() && FloorBlueprintLayout::showsHint(_workspace.editMode(), plan().box.width());
}

bool FloorBlueprintCanvas::showsEditBadge() const
{
    return !isEmptyFloor() && _workspace.editMode();
}

// Takes widget coordinates, like the boxes. The table's whole box counts, not just its touch
// surface.
std::optional<FloorBlueprintCanvas::Entry> FloorBlueprintCanvas::hit(const QPointF& position) const
{
    const QList<Entry> all = entries();
    // A later table lies over an earlier one.
    for (auto it = all.crbegin(); it != all.crend(); ++it)
        if (it->box.contains(position))
            return *it;
    return std::nullopt;
}

void FloorBlueprintCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The plan is a map of the room, never mirrored; its French labels ("4 pl.") read left to
    // right in Arabic too. Only the caption and the hint trade ends.
    painter.setLayoutDirection(Qt::LeftToRight);
    painter.fillRect(rect(), AppTheme::backgroundOf(this));
    if (isEmptyFloor())
        return;
    const FloorBlueprintLayout::Plan p = plan();
    painter.setTransform(viewTransform());
    paintPlanFrame(painter, p);
    // Clocks and amounts are read afresh at each refresh of the plan (the floor plan's own ticks
    // included), not at each paint: a hover or a press would otherwise look up every table's
    // check, access and game again.
    const QList<Entry> all = entries();
    // The entries' boxes already include pan and zoom; left in place, the transform would apply
    // both a second time.
    painter.resetTransform();
    for (const Entry& entry : all)
        paintTable(painter, entry, p.scale * _zoom);
    paintCaption(painter, p, all);
}

void FloorBlueprintCanvas::paintPlanFrame(QPainter& painter, const FloorBlueprintLayout::Plan& p)
{
    const bool dark = AppTheme::isDarkContext(this);
    const bool edit = _workspace.editMode();
    QPainterPath shadow;
    shadow.addRoundedRect(p.box.translated(0, 2).adjusted(-1, -1, 1, 1), 14, 14);
    painter.fillPath(shadow, QColor(0, 0, 0, 13));
    QPainterPath outline;
    outline.addRoundedRect(p.box, 14, 14);
    painter.fillPath(outline, HospitalityTokens::blueprintFloorBg(dark));

    painter.save();
    QPainterPath clip;
    // One pixel inside the outline, with the radius reduced from 14 to 13 to match, so the grid
    // stays within the rounded corners.
    clip.addRoundedRect(p.box.adjusted(1, 1, -1, -1), 13, 13);
    painter.setClipPath(clip);
    painter.translate(p.box.topLeft());
    paintBlueprintGrid(painter, p.box.size(), BlueprintGridLook{HospitalityTokens::blueprintGridLine(dark), p.scale, edit, _workspace.snapToGrid()});
    // Lifts the clip and the shift before the outline, which is drawn last so that the grid does
    // not run over it.
    painter.restore();

    painter.setBrush(Qt::NoBrush);
    painter.setPen(edit ? QPen(QColor(0xD9, 0x77, 0x06, 166), 1.8) : QPen(AppTheme::borderStrongOf(this), 1.0));
    painter.drawPath(outline);
}

// Over the tables: the caption, the edit badge and the hint, in the plan's corner.
void FloorBlueprintCanvas::paintCaption(QPainter& painter, const FloorBlueprintLayout::Plan& p, const QList<Entry>& all)
{
    const bool edit = _workspace.editMode();
    painter.save();
    painter.setTransform(viewTransform());
    QPainterPath clip;
    clip.addRoundedRect(p.box.adjusted(1, 1, -1, -1), 13, 13);
    painter.setClipPath(clip);
    painter.translate(p.box.topLeft());
    const bool hint = FloorBlueprintLayout::showsHint(edit, p.box.width());
    const QColor subtle = AppTheme::textSubtleOf(this);
    const QFont caption = captionFont(11, 800, 0.8);
    const QFontMetricsF captionMetrics(caption);
    // The right end gives up 260 to the hint when there is one, else just the margin. On a plan
    // 800 wide the caption and badge get 526 with the hint (540 - 14) and 772 without.
    const double captionRight = p.box.width() - (hint ? 260 : 14);
    const double captionRoom = std::max(0.0, captionRight - 14);
    const QString badge = FloorBlueprintLayout::editBadgeText();
    const QFont badgeFont = captionFont(10, 800, 0.6);
    const QFontMetricsF badgeMetrics(badgeFont);
    // In edit mode the caption leaves the badge room for its first words at least.
    const double badgeWant = edit ? badgeMetrics.horizontalAdvance(badge) + 16 + 8 : 0;
    // With 526 of room and a badge wanting 124, the caption may use 402. With 150 of room only 26
    // would be left, so it keeps 40 percent, 60, and the badge text is shortened instead.
    const QString captionShown = captionMetrics.elidedText(captionText(), Qt::ElideRight,
        edit ? std::max(captionRoom * 0.4, captionRoom - badgeWant) : captionRoom);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Flips a box within the plan's width: on a plan 800 wide, one from 14 to 214 moves to 586 to
    // 786, keeping its margin of 14.
    const auto mirrored = [&](const QRectF& box) { return rtl ? QRectF(p.box.width() - box.right(), box.top(), box.width(), box.height()) : box; };
    const QRectF captionBox(14, 10, captionMetrics.horizontalAdvance(captionShown) + 1, captionMetrics.height());
    // A plan drawn small brings the first tables' chairs up into the words: they then stand on
    // the floor's own ground, over the chairs.
    const QTransform toCanvas = painter.transform();
    const auto ground = [&](const QRectF& words) {
        const QRectF backing = words.adjusted(-4, -2, 4, 2);
        const QRectF shown = toCanvas.mapRect(backing);
        if (std::none_of(all.begin(), all.end(), [&](const Entry& entry) { return entry.box.intersects(shown); }))
            return;
        QPainterPath path;
        path.addRoundedRect(backing, 3, 3);
        painter.fillPath(path, withAlpha(HospitalityTokens::blueprintFloorBg(AppTheme::isDarkContext(this)), 0.94));
    };
    ground(mirrored(captionBox));
    painter.setFont(caption);
    painter.setPen(withAlpha(subtle, 0.78));
    painter.drawText(mirrored(captionBox), Qt::AlignLeft | Qt::AlignVCenter, captionShown);
    if (edit) {
        // Placed from the unmirrored caption box and mirrored afterwards as a whole, so the gap of
        // 8 stays between the two in either direction.
        const double left = captionBox.right() + 8;
        const QString badgeShown = badgeMetrics.elidedText(badge, Qt::ElideRight, std::max(0.0, captionRight - left - 16));
        const QRectF badgeBox = mirrored(QRectF(left, captionBox.center().y() - (badgeMetrics.height() + 6) / 2,
            badgeMetrics.horizontalAdvance(badgeShown) + 16, badgeMetrics.height() + 6));
        ground(badgeBox);
        QPainterPath pill;
        pill.addRoundedRect(badgeBox, 5, 5);
        painter.fillPath(pill, QColor(0xD9, 0x77, 0x06, 41));
        painter.setFont(badgeFont);
        painter.setPen(QColor(0xD9, 0x77, 0x06));
        painter.drawText(badgeBox, Qt::AlignCenter, badgeShown);
    }
    if (hint) {
        QFont font = captionFont(10.5, 600, 0);
        const double hintWidth = std::min(QFontMetricsF(font).horizontalAdvance(FloorBlueprintLayout::hintText()) + 1, p.box.width() - 28);
        ground(mirrored(QRectF(p.box.width() - 14 - hintWidth, 10, hintWidth, captionMetrics.height())));
        painter.setFont(font);
        painter.setPen(withAlpha(subtle, 0.72));
        // The painter itself is fixed to left-to-right, so it does not swap the alignment under
        // Arabic; the side is chosen here.
        painter.drawText(QRectF(14, 10, p.box.width() - 28, captionMetrics.height()), (rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
            FloorBlueprintLayout::hintText());
    }
    painter.restore();
}

// Where the caption lies, in widget coordinates. It repeats paintCaption()'s font, margins and
// reserve for the hint, so a change to those numbers has to be made in both places.
QRectF FloorBlueprintCanvas::captionRect() const
{
    const FloorBlueprintLayout::Plan p = plan();
    const QFontMetricsF metrics(captionFont(11, 800, 0.8));
    const double room = std::max(0.0, p.box.width() - (showsHint() ? 260 : 14) - 14);
    const double width = std::min(metrics.horizontalAdvance(captionText()) + 1, room);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF box(rtl ? p.box.width() - 14 - width : 14, 10, width, metrics.height());
    return viewTransform().mapRect(box.translated(p.box.topLeft()));
}

// Expects a painter without a transform and a scale that includes the zoom.
void FloorBlueprintCanvas::paintTable(QPainter& painter, const Entry& entry, double scale)
{
    const FloorBlueprintTableState& s = entry.state;
    const bool dark = AppTheme::isDarkContext(this);
    const QColor card = AppTheme::cardOf(this);
    const bool accented = s.selected || s.ready || s.prepaidExpired;
    TableFurnitureLook look;
    look.shape = entry.table.shape;
    look.kind = _workspace.settings().billiardAddonEnabled() ? entry.table.tableKind : TableKind::dining;
    look.sessionActive = s.sessionRunning;
    // The drawn chairs are held to 1..12 whatever the record says: 0 seats gives one chair, 20
    // gives twelve. Guests may be 0 and count only while the table is occupied.
    look.seats = int(std::clamp<qint64>(entry.table.seats, 1, 12));
    look.occupiedSeats = s.occupied ? int(std::clamp<qint64>(s.guests, 0, 12)) : 0;
    look.chairMargin = FloorBlueprintLayout::kChairMargin * scale;
    look.scale = scale;
    look.tableFill = s.occupied ? blend(card, s.statusColor, dark ? 0.16 : 0.09) : card;
    // The first match wins: a table that is both selected and ready gets the blue border, and an
    // expired prepaid one shows red even when it is ready.
    look.borderColor = s.selected           ? QColor(0x25, 0x63, 0xEB)
                       : s.prepaidExpired ? QColor(0xDC, 0x26, 0x26)
                       : s.ready          ? QColor(0x05, 0x96, 0x69)
                       : s.occupied       ? withAlpha(s.statusColor, dark ? 0.85 : 0.70)
                                          : AppTheme::borderStrongOf(this);
    look.borderWidth = accented ? 2.5 : 1.6;
    look.selected = s.selected;
    look.statusColor = s.statusColor;
    look.chairFill = dark ? QColor(0x1F, 0x2B, 0x3B) : QColor(0xE2, 0xE8, 0xF0);
    look.chairStroke = dark ? QColor(0x39, 0x4B, 0x63) : QColor(0xCB, 0xD5, 0xE1);
    look.dark = dark;

    painter.save();
    painter.setOpacity(s.opacity());
    painter.translate(entry.box.topLeft());
    paintTableFurniture(painter, entry.box.size(), look);
    const QRectF surface = FloorBlueprintLayout::touchSurface(QRectF(QPointF(0, 0), entry.box.size()), entry.table, scale);
    // The tint goes once the press has turned into a move. It is laid over the furniture but under
    // the labels, which stay readable.
    if (_pressed && !_moved && entry.table.id == _pressedId) {
        // Press feedback in the table's own outline.
        painter.fillPath(FloorBlueprintLayout::touchOutline(surface, entry.table, scale), withAlpha(s.statusColor, 0.22));
    }
    FloorBlueprintLabels::paint(painter, labelsOf(entry), labelArea(entry, scale));
    if (_focusVisible && hasFocus() && entry.table.id == _focusedId) {
        // The ring is drawn at full strength even when the table itself is faded, so the keyboard
        // position stays visible.
        painter.setOpacity(1);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(AppTheme::accentBlueOf(this), 2.5, Qt::DashLine));
        painter.drawRoundedRect(surface.adjusted(-4, -4, 4, 4), 10, 10);
    }
    painter.restore();
}
