#include "views/management/combos_happy_hour_panel.h"

#include "views/management/management_context.h"

CombosAndHappyHourPanel::CombosAndHappyHourPanel(ManagementContext& context, QWidget* parent)
    : QWidget(parent)
    , _context(context)
{
}
