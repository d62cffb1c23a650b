#include "views/management/multi_site_panel.h"

#include "views/management/management_context.h"

MultiSiteBiPanel::MultiSiteBiPanel(ManagementContext& context, QWidget* parent)
    : QWidget(parent)
    , _context(context)
{
}
