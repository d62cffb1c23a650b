#include "views/management/multi_register_panel.h"

#include "views/management/management_context.h"

MultiRegisterSupervisionPanel::MultiRegisterSupervisionPanel(ManagementContext& context, QWidget* parent)
    : QWidget(parent)
    , _context(context)
{
}
