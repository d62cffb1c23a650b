#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

#include "models/restaurant_table.h"
#include "views/restaurant/floor_blueprint_table_state.h"

class QPainter;

// The small stack of labels a waiter reads on a table of the blueprint: its name, then its
// places, its covers and time seated, its amount or status, its owner when another waiter's,
// or the clock of the game on a leisure table. Laid out as rows, each centred, and drawn scaled
// down (never up) into the table's top.
struct FloorBlueprintLabelPiece {
    enum class Kind { text, dot, icon, readyBadge };
    Kind kind = Kind::text;
    QString text; // the text, or the icon's name
    QFont font;
    QColor color;
    double size = 0; // a dot's or an icon's
    double gapBefore = 0;
};

struct FloorBlueprintLabelRow {
    QList<FloorBlueprintLabelPiece> pieces;
    double gapAbove = 0;
    QColor chip; // invalid: no chip behind the row
    double chipPadX = 0;
    double chipPadY = 0;
    double chipRadius = 0;

    QString text() const; // the row's texts, for those who read it aloud or check it
};

struct FloorBlueprintLabelColors {
    QColor text;
    QColor muted;
    QColor primaryGreen;
    bool dark = false;
};

namespace FloorBlueprintLabels {

QList<FloorBlueprintLabelRow> rowsFor(const RestaurantTable& table, const FloorBlueprintTableState& state, bool editMode,
    const FloorBlueprintLabelColors& colors, const QDateTime& now);
// All the texts, row by row, one line each.
QStringList texts(const QList<FloorBlueprintLabelRow>& rows);
QSizeF sizeOf(const QList<FloorBlueprintLabelRow>& rows);
// The scale the rows are drawn at in `area`: down to fit, never up, nor below legible.
double fitFactor(const QList<FloorBlueprintLabelRow>& rows, const QRectF& area);
// Draws the rows centred in `area`, at `fitFactor`.
void paint(QPainter& painter, const QList<FloorBlueprintLabelRow>& rows, const QRectF& area);

} // namespace FloorBlueprintLabels
