#include "views/management/garage_workshop_panel.h"

#include "views/management/management_context.h"

GarageWorkshopPanel::GarageWorkshopPanel(ManagementContext& context, int, QWidget* parent)
    : QWidget(parent)
    , _context(context)
{
}

GarageWorkshopPanel::~GarageWorkshopPanel() = default;
