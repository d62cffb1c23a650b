#pragma once

#include <optional>

#include <QSize>

#include "models/floor.h"
#include "views/restaurant/floor_name_form_dialog.h"

class QWidget;
class RestaurantProvider;

// The quick creation of a floor from the floors rail and the narrow floors strip: the floor
// name form with the rail's texts ("Nouvelle Salle / Zone", "Créer"), then the one creation of
// a floor (saved, broadcast by the restaurant state, and chosen).
namespace FloorPlanNewFloorDialog {

// The rail's texts, the form's width following its window (widthFor).
FloorNameFormDialog::Texts texts();
// The form's width: the field takes the window less 80, within 240..380.
int widthFor(QSize window);

// Asks for the name over `context`'s window; the created floor, or none when cancelled. A
// blank name creates nothing and keeps the form open; so does a failed save.
std::optional<Floor> show(QWidget* context, RestaurantProvider& restaurant);

} // namespace FloorPlanNewFloorDialog
