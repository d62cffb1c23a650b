#include "views/restaurant/studio/studio_preview_panel.h"

#include "views/restaurant/studio/studio_state.h"

StudioPreviewPanel::StudioPreviewPanel(VisualIdentityStudioState& state, QWidget* parent)
    : QWidget(parent)
    , _state(state)
{
    setObjectName(QStringLiteral("StudioPreviewPanel"));
}
