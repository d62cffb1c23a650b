/*
 * Builds the words, icons and badges shown on a table of the floor plan, then measures and paints
 * them. `rowsFor` turns a table and its state into rows of pieces, with one layout for leisure
 * tables and one for dining tables. `sizeOf` and `paint` both rely on `rowSize` and `pieceSize`,
 * so what is measured is what gets drawn. `paint` centres the rows in the given area and shrinks
 * them by `fitFactor`; no state is kept between calls.
 */
#include "views/restaurant/floor_blueprint_labels.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "config/app_theme.h"
#include "utils/material_icons.h"
#include "views/restaurant/billiard_session_dialog.h"
#include "views/restaurant/floor_plan_table_model.h"
#include "views/restaurant/floor_ready_badge.h"
#include "views/restaurant/waiter_section_assignment_dialog.h"

namespace {

using Piece = FloorBlueprintLabelPiece;
using Row = FloorBlueprintLabelRow;

QFont fontOf(double px, int weight, double letterSpacing = 0)
{
    QFont font;
    // Pixel sizes are whole and must be above zero. Halves round up, so 11.5 is drawn at 12 and
    // 12.5 at 13.
    font.setPixelSize(std::max(1, qRound(px)));
    font.setWeight(QFont::Weight(weight));
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

Piece text(const QString& value, double px, int weight, const QColor& color, double gap = 0)
{
    return Piece{Piece::Kind::text, value, fontOf(px, weight), color, px, gap};
}

Piece icon(const QString& name, double size, const QColor& color, double gap = 0)
{
    // The text holds the icon's name; `paint` looks up the glyph and sets the icon font itself, so
    // the font here stays empty.
    return Piece{Piece::Kind::icon, name, QFont(), color, size, gap};
}

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

Row chip(QList<Piece> pieces, const QColor& background, double padX, double padY, double radius, double gapAbove)
{
    Row row;
    row.pieces = std::move(pieces);
    row.chip = background;
    row.chipPadX = padX;
    row.chipPadY = padY;
    row.chipRadius = radius;
    row.gapAbove = gapAbove;
    return row;
}

// A row without a chip colour; `paint` fills a background only where the colour is valid.
Row line(QList<Piece> pieces, double gapAbove)
{
    Row row;
    row.pieces = std::move(pieces);
    row.gapAbove = gapAbove;
    return row;
}

QSizeF pieceSize(const Piece& piece)
{
    switch (piece.kind) {
    case Piece::Kind::text: {
        const QFontMetricsF metrics(piece.font);
        // The font's full line height, not that of the letters present, so rows do not change
        // height with their wording.
        return QSizeF(metrics.horizontalAdvance(piece.text), metrics.height());
    }
    case Piece::Kind::dot:
    case Piece::Kind::icon:
        return QSizeF(piece.size, piece.size);
    case Piece::Kind::readyBadge:
        return FloorReadyBadge::paintedSize(true);
    }
    return QSizeF();
}

// Padding counts on both sides: a 40 by 15 text in a chip padded by 7 and 2.5 gives 54 by 20. The
// gap above the row is left out; `sizeOf` and `paint` add it.
QSizeF rowSize(const Row& row)
{
    double width = 0;
    double height = 0;
    for (const Piece& piece : row.pieces) {
        const QSizeF size = pieceSize(piece);
        width += piece.gapBefore + size.width();
        height = std::max(height, size.height());
    }
    return QSizeF(width + 2 * row.chipPadX, height + 2 * row.chipPadY);
}

QList<Row> leisureRows(const RestaurantTable& table, const FloorBlueprintTableState& s, bool editMode, const FloorBlueprintLabelColors& colors,
    const QDateTime& now)
{
    const QColor title = s.billiardLike ? QColor(Qt::white) : colors.text;
    const QColor muted = s.billiardLike ? withAlpha(Qt::white, 0.84) : colors.muted;
    // The order decides: a prepaid session that has expired shows as expired even if it is also
    // paused. The chip's background below follows the same order.
    const QColor iconColor = !s.sessionRunning ? muted
                             : s.prepaidExpired ? QColor(0xFC, 0xA5, 0xA5)
                             : s.paused         ? QColor(0xFC, 0xD3, 0x4D)
                                                : QColor(0x6E, 0xE7, 0xB7);
    QList<Piece> head{icon(BilliardSessionDialog::kindIcon(table.tableKind), 14, iconColor), text(table.name, 16, 900, title, 5)};
    if (editMode)
        head << icon(QStringLiteral("open_with"), 13, muted, 4);
    QList<Row> rows{line(head, 0)};

    const QColor background = s.sessionRunning && s.prepaidExpired ? QColor(0xDC, 0x26, 0x26)
                              : s.sessionRunning && s.paused       ? QColor(0xD9, 0x77, 0x06)
                              : s.sessionRunning                   ? withAlpha(Qt::black, 0.34)
                                                                   : withAlpha(Qt::black, s.billiardLike ? 0.22 : 0.08);
    const QColor clockColor = s.prepaidExpired || s.paused ? QColor(Qt::white) : title;
    // The clock chip is there without a session too, only smaller and on a fainter background.
    rows << chip({text(s.clockChipText(table, now), s.sessionRunning ? 13 : 11.5, 900, clockColor)}, background, 8, 2.5, 6, 4);
    // While a session runs its amount is shown even at zero, unlike on dining tables.
    if (s.sessionRunning)
        rows << line({text(AppTheme::formatCurrency(s.amount), 12.5, 900, s.billiardLike ? QColor(0x86, 0xEF, 0xAC) : colors.primaryGreen)}, 3);
    return rows;
}

Row statusChip(const FloorBlueprintTableState& s, bool dark, double gapAbove)
{
    // The amount takes the place of the status wording once it is above zero; the chip's colour
    // still tells the status.
    const QString label = s.amount > 0 ? AppTheme::formatCurrency(s.amount) : FloorPlanCard::statusLabelOf(s.status);
    return chip({text(label, 12, 800, s.statusColor)}, withAlpha(s.statusColor, dark ? 0.25 : 0.14), 7, 2.5, 5, gapAbove);
}

// Picks one body under the name, and the order of the tests matters: a locked table shows its
// owner and never its guests or waiter, then come free, compact and full. The ready badge is added
// last, whichever body was chosen.
QList<Row> diningRows(const RestaurantTable& table, const FloorBlueprintTableState& s, bool editMode, const FloorBlueprintLabelColors& colors,
    const QDateTime& now)
{
    QList<Piece> head{Piece{Piece::Kind::dot, QString(), QFont(), s.ready ? QColor(0x05, 0x96, 0x69) : s.statusColor, 8, 0},
        text(table.name, 16, 800, colors.text, 5)};
    if (editMode)
        head << icon(QStringLiteral("open_with"), 13, colors.muted, 4);
    QList<Row> rows{line(head, 0)};

    if (s.locked) {
        // Relies on `access` being set whenever the table is locked. A missing or empty owner name
        // falls back to the fixed wording.
        const QString owner = s.access->ownerName.value_or(QString());
        rows << chip({icon(QStringLiteral("lock"), 11, colors.muted), text(owner.isEmpty() ? QStringLiteral("Verrouillée") : owner, 11, 800, colors.text, 4)},
            withAlpha(QColor(0x64, 0x74, 0x8B), colors.dark ? 0.32 : 0.16), 7, 2.5, 5, 4);
        // On a locked table the amount needs the permission in `access` as well, and stands as a
        // plain muted line rather than a status chip.
        if (s.occupied && s.access->showAmounts && s.amount > 0)
            rows << line({text(AppTheme::formatCurrency(s.amount), 11.5, 700, colors.muted)}, 3);
    } else if (!s.occupied) {
        rows << line({text(QString::number(table.seats) + QStringLiteral(" pl."), 12.5, 700, colors.muted)}, 4);
        if (table.hasAssignedWaiter())
            rows << line({text(table.assignedWaiterName.value_or(QString()), 10.5, 800,
                             WaiterSectionAssignmentDialog::colorForWaiter(table.assignedWaiterId, table.assignedWaiterName))},
                3);
    } else if (s.compact) {
        rows << statusChip(s, colors.dark, 4);
    } else {
        // Guests over seats, then the time elapsed, as in "3/4 • " and the duration. An invalid
        // `now` means the current time.
        const QString covers = QString::number(s.guests) + QStringLiteral("/") + QString::number(table.seats) + QStringLiteral(" • ")
            + FloorPlanCard::formatElapsedShort(table.elapsedMinutes(now.isValid() ? now : QDateTime::currentDateTime()));
        rows << line({text(covers, 11.5, 700, colors.muted)}, 4) << statusChip(s, colors.dark, 4);
    }
    if (s.ready)
        rows << line({Piece{Piece::Kind::readyBadge, QString(), QFont(), QColor(), 0, 0}}, 4);
    return rows;
}

} // namespace

QString FloorBlueprintLabelRow::text() const
{
    // Only text pieces count, so icon names never appear among the words. Pieces are joined
    // without a space, since their gaps exist only in pixels.
    QString joined;
    for (const FloorBlueprintLabelPiece& piece : pieces)
        if (piece.kind == FloorBlueprintLabelPiece::Kind::text)
            joined += piece.text;
    return joined;
}

namespace FloorBlueprintLabels {

QList<FloorBlueprintLabelRow> rowsFor(const RestaurantTable& table, const FloorBlueprintTableState& state, bool editMode,
    const FloorBlueprintLabelColors& colors, const QDateTime& now)
{
    return state.leisure ? leisureRows(table, state, editMode, colors, now) : diningRows(table, state, editMode, colors, now);
}

// One string for each row, empty for a row that holds just the ready badge, so positions match
// those of the rows.
QStringList texts(const QList<FloorBlueprintLabelRow>& rows)
{
    QStringList all;
    for (const FloorBlueprintLabelRow& row : rows)
        all << row.text();
    return all;
}

// As wide as the widest row, as high as all rows with their gaps: 60 by 19 without a gap, then 54
// by 20 with a gap of 4, gives 60 by 43.
QSizeF sizeOf(const QList<FloorBlueprintLabelRow>& rows)
{
    double width = 0;
    double height = 0;
    for (const FloorBlueprintLabelRow& row : rows) {
        const QSizeF size = rowSize(row);
        width = std::max(width, size.width());
        height += row.gapAbove + size.height();
    }
    return QSizeF(width, height);
}

double fitFactor(const QList<FloorBlueprintLabelRow>& rows, const QRectF& area)
{
    const QSizeF total = sizeOf(rows);
    // Zero tells `paint` to draw nothing, and the division below is never by zero.
    if (total.isEmpty() || area.width() <= 0 || area.height() <= 0)
        return 0;
    // A plan drawn small would shrink the amounts past reading: below this the labels stand
    // out over the table's edge instead.
    constexpr double kLegible = 0.7;
    // Never enlarges. Rows of 100 by 80 get 0.9 in an area of 90 by 100; an area of 60 by 72 would
    // give 0.6 but is held at 0.7, so they stand out by 5 on each side.
    return std::clamp(std::min(area.width() / total.width(), area.height() / total.height()), kLegible, 1.0);
}

void paint(QPainter& painter, const QList<FloorBlueprintLabelRow>& rows, const QRectF& area)
{
    const QSizeF total = sizeOf(rows);
    const double factor = fitFactor(rows, area);
    if (factor <= 0)
        return;
    painter.save();
    // Moves the origin so that rows are laid out from (0, 0) in their own unscaled units. With a
    // total of 100 by 80, a factor of 0.7 and the area's centre at (200, 150), their corner lands
    // at (165, 122).
    painter.translate(area.center());
    painter.scale(factor, factor);
    painter.translate(-total.width() / 2, -total.height() / 2);
    double top = 0;
    for (const FloorBlueprintLabelRow& row : rows) {
        top += row.gapAbove;
        const QSizeF size = rowSize(row);
        const QRectF rowRect((total.width() - size.width()) / 2, top, size.width(), size.height());
        if (row.chip.isValid()) {
            QPainterPath path;
            path.addRoundedRect(rowRect, row.chipRadius, row.chipRadius);
            painter.fillPath(path, row.chip);
        }
        double left = rowRect.left() + row.chipPadX;
        const double middle = rowRect.center().y();
        for (const FloorBlueprintLabelPiece& piece : row.pieces) {
            // Gaps and widths advance here as `rowSize` adds them up; a change to one needs the
            // same change in the other, or the pieces drift off centre.
            left += piece.gapBefore;
            const QSizeF ps = pieceSize(piece);
            // Each piece is centred on the row's middle, which lines up a small dot with taller
            // text.
            const QRectF box(left, middle - ps.height() / 2, ps.width(), ps.height());
            switch (piece.kind) {
            case FloorBlueprintLabelPiece::Kind::text:
                painter.setFont(piece.font);
                painter.setPen(piece.color);
                painter.drawText(box, Qt::AlignCenter, piece.text);
                break;
            case FloorBlueprintLabelPiece::Kind::dot:
                // Otherwise the dot would get an outline in whatever pen was set before.
                painter.setPen(Qt::NoPen);
                painter.setBrush(piece.color);
                painter.drawEllipse(box);
                break;
            case FloorBlueprintLabelPiece::Kind::icon: {
                QFont font(MaterialIcons::fontFamily());
                font.setPixelSize(std::max(1, qRound(piece.size)));
                painter.setFont(font);
                painter.setPen(piece.color);
                painter.drawText(box, Qt::AlignCenter, MaterialIcons::named(piece.text).text());
                break;
            }
            case FloorBlueprintLabelPiece::Kind::readyBadge:
                FloorReadyBadge::paint(painter, box.topLeft(), true);
                break;
            }
            left += ps.width();
        }
        top += size.height();
    }
    // Gives the caller back its transform, font, pen and brush.
    painter.restore();
}

} // namespace FloorBlueprintLabels
