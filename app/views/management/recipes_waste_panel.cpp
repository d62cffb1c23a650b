#include "views/management/recipes_waste_panel.h"

#include "views/management/management_context.h"

BomRecipeAndWastePanel::BomRecipeAndWastePanel(ManagementContext& context, QWidget* parent)
    : QWidget(parent)
    , _context(context)
{
}
