#pragma once

#include "models/restaurant/modifier_group.h"

// A grill's doneness, which must be chosen for every dish of the "Grillades" category.
inline ModifierGroup requiredDonenessGroup()
{
    ModifierGroup doneness;
    doneness.id = QStringLiteral("g-cuisson");
    doneness.name = QStringLiteral("Cuisson");
    doneness.category_filter = QStringLiteral("grillades");
    doneness.is_required = true;
    doneness.min_selections = 1;
    ProductModifier rare;
    rare.id = QStringLiteral("m-saignant");
    rare.group_id = doneness.id;
    rare.name = QStringLiteral("Saignant");
    doneness.modifiers = {rare};
    return doneness;
}
