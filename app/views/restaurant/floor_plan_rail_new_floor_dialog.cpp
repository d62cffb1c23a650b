#include "views/restaurant/floor_plan_rail_new_floor_dialog.h"

#include <algorithm>

#include <QWidget>

#include "providers/restaurant_provider.h"

namespace FloorPlanNewFloorDialog {

namespace {

// The form's body keeps 18 on each side of the field.
constexpr int kFieldMargins = 2 * 18;

} // namespace

int widthFor(QSize window)
{
    return std::clamp(window.width() - 80, 240, 380) + kFieldMargins;
}

FloorNameFormDialog::Texts texts()
{
    return {.title = QStringLiteral("Nouvelle Salle / Zone"),
            .fieldLabel = QString(),
            .hint = QStringLiteral("Ex: Terrasse Extérieure, Salon VIP..."),
            .initialValue = QString(),
            .actionLabel = QStringLiteral("Créer"),
            .actionIcon = QStringLiteral("check"),
            // The fixed blue of the floor plan: the white label reads on it in both themes.
            .actionColour = QColor(0x25, 0x63, 0xEB),
            .widthFor = &widthFor};
}

std::optional<Floor> show(QWidget* context, RestaurantProvider& restaurant)
{
    return FloorNameFormDialog::createFloor(context ? context->window() : nullptr, restaurant, texts());
}

} // namespace FloorPlanNewFloorDialog
