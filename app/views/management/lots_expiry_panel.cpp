#include "views/management/lots_expiry_panel.h"

#include "views/management/management_context.h"

LotsAndExpiryPanel::LotsAndExpiryPanel(ManagementContext& context, QWidget* parent)
    : QWidget(parent)
    , _context(context)
{
}
