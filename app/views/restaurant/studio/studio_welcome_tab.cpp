#include "views/restaurant/studio/studio_welcome_tab.h"

#include "views/restaurant/studio/studio_state.h"

StudioWelcomeTab::StudioWelcomeTab(VisualIdentityStudioState& state, QWidget* parent)
    : QWidget(parent)
    , _state(state)
{
    setObjectName(QStringLiteral("StudioWelcomeTab"));
}
