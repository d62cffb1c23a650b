/*
 * Builds a sideways-scrolling row of floor tiles and keeps it in step with the list it is given.
 * The constructor lays out the fixed parts once: the empty text first, then the add button, then a
 * stretch that holds everything to the left. setFloors grows or shrinks the tiles between the
 * first two and refreshes their summaries, reusing the tiles already there. Clicks only go out as
 * signals.
 */
#include "views/restaurant/floor_plan_rail_mobile.h"

#include <QHBoxLayout>
#include <QScroller>
#include <QLabel>
#include <QPushButton>

#include "config/app_theme.h"
#include "views/restaurant/floor_plan_rail_card.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using CartViews::colourText;

FloorPlanMobileFloors::FloorPlanMobileFloors(QWidget* parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("floorPlanMobileFloors"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The margins of 5 above and below leave 44 for the row, the same figure styleButton gets for
    // the add button, so change them together.
    setFixedHeight(54);
    // A finger slides the row sideways.
    QScroller::grabGesture(viewport(), QScroller::TouchGesture);
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* holder = new QWidget(this);
    holder->setObjectName(QStringLiteral("floorPlanMobileFloorsRow"));
    holder->setStyleSheet(QStringLiteral("#floorPlanMobileFloorsRow { background: transparent; }"));
    _row = new QHBoxLayout(holder);
    _row->setContentsMargins(0, 5, 0, 5);
    _row->setSpacing(8);
    _empty = new QLabel(QStringLiteral("Aucune salle configurée"), holder);
    _empty->setObjectName(QStringLiteral("floorPlanMobileFloorsEmpty"));
    _empty->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
    _row->addWidget(_empty);
    _add = new QPushButton(QStringLiteral("Salle"), holder);
    _add->setObjectName(QStringLiteral("floorPlanAddFloorTile"));
    _add->setIcon(glyphIcon(QStringLiteral("add"), AppTheme::accentBlueOf(this), 16));
    CartViews::styleButton(_add, AppTheme::cardOf(this), AppTheme::accentBlueOf(this), 44, AppTheme::accentBlueOf(this), true);
    connect(_add, &QPushButton::clicked, this, [this] {
        CartViews::playClick(this);
        emit newFloorRequested();
    });
    _row->addWidget(_add);
    _row->addStretch();
    setWidget(holder);
}

void FloorPlanMobileFloors::setFloors(const QList<FloorRailSummary>& floors, bool canCreateFloor)
{
    _add->setVisible(canCreateFloor);
    // Shown only when there is neither a floor to pick nor an add button to press.
    _empty->setVisible(floors.isEmpty() && !canCreateFloor);
    while (_tiles.size() > floors.size())
        delete _tiles.takeLast();
    while (_tiles.size() < floors.size()) {
        auto* tile = new FloorRailCard(FloorRailCard::Form::tile, widget());
        tile->setObjectName(QStringLiteral("floorTile") + QString::number(_tiles.size()));
        // The floor id is read at the click rather than captured here: tiles are reused, so this
        // one may stand for another floor after a later setFloors.
        connect(tile, &QPushButton::clicked, this, [this, tile] {
            CartViews::playClick(this);
            emit floorChosen(tile->summary().floorId);
        });
        // After the empty text and the tiles before it, before the add tile.
        _row->insertWidget(int(_tiles.size()) + 1, tile);
        _tiles << tile;
    }
    // Tiles and floors are now equal in number, which keeps at(i) in range.
    for (int i = 0; i < floors.size(); ++i)
        _tiles.at(i)->setSummary(floors.at(i));
}
