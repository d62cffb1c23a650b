#include "views/management/bakery_production_panel.h"

#include "views/management/management_context.h"

BakeryProductionPanel::BakeryProductionPanel(ManagementContext& context, QWidget* parent)
    : QWidget(parent)
    , _context(context)
{
}
