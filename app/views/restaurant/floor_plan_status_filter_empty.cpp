/*
 * Builds the panel that stands in for the cards, and works out the table its quick button
 * proposes. The constructor creates the icon, the two labels and the three buttons once, with the
 * icon and title still blank. showEmptyFloor and showNoMatch then switch the same widgets between
 * two states; both set the visibility of the subtitle and the buttons, so they can follow one
 * another in either order. A click plays the sound and emits a signal, and changes nothing in the
 * panel itself. quickTableFor is static and reads no widget: it settles a name, then a place, from
 * the floor and tables it is given.
 */
#include "views/restaurant/floor_plan_status_filter_empty.h"

#include <algorithm>
#include <cmath>

#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/restaurant/floor_plan_positions.h"
#include "views/restaurant/table_batch_placement.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using CartViews::colourText;

namespace {

// Both pictograms use this side length, and the strike-through takes its end point from it.
constexpr int kIcon = 56;

// The filter pictogram struck through: no table passes it.
QPixmap crossedFilter(const QColor& colour)
{
    QPixmap pixmap = glyphIcon(QStringLiteral("filter_alt"), colour, kIcon).pixmap(kIcon, kIcon);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 5, Qt::SolidLine, Qt::RoundCap));
    // With a side of 56 the stroke runs from (8, 8) to (48, 48). The margin of 8 leaves room for
    // the round caps, which reach 2.5 beyond the ends.
    painter.drawLine(QPointF(8, 8), QPointF(kIcon - 8, kIcon - 8));
    return pixmap;
}

} // namespace

FloorPlanEmptyState::FloorPlanEmptyState(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("floorPlanEmptyState"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    // Pairs with the stretch added last: the two share the spare height, which keeps the content
    // centred vertically. The button row does the same sideways.
    column->addStretch();
    _icon = new QLabel(this);
    _icon->setAlignment(Qt::AlignCenter);
    column->addWidget(_icon);
    _title = new QLabel(this);
    _title->setObjectName(QStringLiteral("floorPlanEmpty"));
    _title->setAlignment(Qt::AlignCenter);
    _title->setWordWrap(true);
    QFont big = _title->font();
    big.setPixelSize(18);
    big.setBold(true);
    _title->setFont(big);
    column->addWidget(_title);
    _subtitle = new QLabel(this);
    _subtitle->setObjectName(QStringLiteral("floorPlanEmptySubtitle"));
    _subtitle->setAlignment(Qt::AlignCenter);
    _subtitle->setWordWrap(true);
    _subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
    column->addWidget(_subtitle);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch();
    const QColor green = QColor(0x05, 0x96, 0x69);
    _quickAdd = new QPushButton(QStringLiteral("+ Implanter une Table"), this);
    _quickAdd->setObjectName(QStringLiteral("floorPlanQuickAddTable"));
    CartViews::styleButton(_quickAdd, green, Qt::white, 48, std::nullopt, true);
    connect(_quickAdd, &QPushButton::clicked, this, [this] {
        CartViews::playClick(this);
        emit quickAddRequested();
    });
    buttons->addWidget(_quickAdd);
    _editor = new QPushButton(QStringLiteral("Ouvrir l'Éditeur Complet"), this);
    _editor->setObjectName(QStringLiteral("floorPlanEmptyOpenEditor"));
    CartViews::styleButton(_editor, AppTheme::cardOf(this), AppTheme::accentBlueOf(this), 48, AppTheme::accentBlueOf(this), true);
    connect(_editor, &QPushButton::clicked, this, [this] {
        CartViews::playClick(this);
        emit editorRequested();
    });
    buttons->addWidget(_editor);
    _reset = new QPushButton(QStringLiteral("Réinitialiser les filtres"), this);
    _reset->setObjectName(QStringLiteral("floorPlanResetFilters"));
    CartViews::styleButton(_reset, AppTheme::cardOf(this), AppTheme::accentBlueOf(this), 48, AppTheme::accentBlueOf(this), true);
    connect(_reset, &QPushButton::clicked, this, [this] {
        CartViews::playClick(this);
        emit resetRequested();
    });
    buttons->addWidget(_reset);
    buttons->addStretch();
    column->addLayout(buttons);
    column->addStretch();
}

void FloorPlanEmptyState::showEmptyFloor(const std::optional<Floor>& floor, bool mayAdminister, bool canOpenEditor)
{
    _icon->setPixmap(glyphIcon(QStringLiteral("table_restaurant"), AppTheme::textSubtleOf(this), kIcon).pixmap(kIcon, kIcon));
    _title->setText(!floor ? QStringLiteral("Aucune salle de restauration active")
                           : QStringLiteral("Aucune table implantée dans \"") + floor->name + QStringLiteral("\""));
    _subtitle->setText(mayAdminister ? QStringLiteral("Ajoutez votre première table ou utilisez l'éditeur complet pour générer un lot.")
                                     : QStringLiteral("Aucune table n'est encore configurée dans cette salle. Contactez un administrateur."));
    _subtitle->show();
    // A table needs a floor to belong to, so this button also depends on `floor`. The editor
    // button does not: without a floor, an administrator who can open the editor sees that button
    // alone.
    _quickAdd->setVisible(mayAdminister && floor.has_value());
    _editor->setVisible(mayAdminister && canOpenEditor);
    _reset->hide();
}

void FloorPlanEmptyState::showNoMatch()
{
    _icon->setPixmap(crossedFilter(AppTheme::textSubtleOf(this)));
    _title->setText(QStringLiteral("Aucune table ne correspond au filtre sélectionné"));
    _subtitle->hide();
    _quickAdd->hide();
    _editor->hide();
    _reset->show();
}

RestaurantTable FloorPlanEmptyState::quickTableFor(const Floor& floor, const QList<RestaurantTable>& tables)
{
    // Names are held in upper case, so a table called "t5" also blocks "T5".
    QSet<QString> taken;
    for (const RestaurantTable& table : tables)
        taken.insert(table.name.toUpper());
    // Counting starts after the number of tables, so gaps lower down are not filled: with T1, T2
    // and T4, n starts at 4, finds T4 taken and stops at T5.
    int n = int(tables.size()) + 1;
    while (taken.contains(QStringLiteral("T") + QString::number(n)))
        ++n;
    // A floor stored with a canvas smaller than a table still gets it at the grid's first step.
    const double largestX = std::clamp(floor.gridWidth - 112 - 20, 20.0, 1200.0);
    // Leaves the table's 112 plus a margin of 20: a height of 700 gives 568. The lower bound of 20
    // matters as well, because std::clamp needs its upper limit to be no less than its lower one
    // when the slots are clamped below.
    const double largestY = std::clamp(floor.gridHeight - 112 - 20, 20.0, 800.0);
    const auto snap = [](double value) { return std::round(value / 20) * 20; };
    // Where the blueprint shows the tables, not where they are stored: a table stored off the
    // floor or on top of another stands elsewhere on the plan.
    const QHash<QString, QPointF> shown = FloorPlanPositions::normalized(tables, floor.gridWidth, floor.gridHeight);
    // Declared outside the loop because it outlives it: if all fifty slots collide, the last one
    // tried is used and a table is still returned.
    QPointF position;
    // Five columns by ten rows, read row by row. Slot 7 is column 2, row 1: x = 70 + 420 = 490,
    // snapped to 500, and y = 70 + 190 = 260, already on the grid.
    for (int i = 0; i < 50; ++i) {
        position = QPointF(std::clamp(snap(70 + (i % 5) * 210), 20.0, largestX), std::clamp(snap(70 + (i / 5) * 190), 20.0, largestY));
        const bool collides = std::any_of(tables.begin(), tables.end(), [&](const RestaurantTable& table) {
            // An id absent from the normalised positions falls back to the stored ones.
            const QPointF at = shown.value(table.id, QPointF(table.posX, table.posY));
            // Two tables collide only when they are close on both axes. A table at (80, 80) blocks
            // slot 0, which snaps to that point, but not slot 1 at (280, 80), which is 200 away.
            return std::abs(at.x() - position.x()) < 130 && std::abs(at.y() - position.y()) < 120;
        });
        if (!collides)
            break;
    }
    return TableBatchPlacement::newDiningTable(floor.id, QStringLiteral("T") + QString::number(n), 4, TableShape::square, position,
                                               QSizeF(112, 112));
}
