#include "views/restaurant/studio/studio_tv_tab.h"

#include "views/restaurant/studio/studio_state.h"

StudioTvTab::StudioTvTab(VisualIdentityStudioState& state, QWidget* parent)
    : QWidget(parent)
    , _state(state)
{
    setObjectName(QStringLiteral("StudioTvTab"));
}
