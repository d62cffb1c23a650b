#pragma once

#include <QWidget>

class VisualIdentityStudioState;

// The studio's live preview beside the tabs: the draft drawn on the kiosk or the calling board.
// It writes nothing but the preview choices.
class StudioPreviewPanel : public QWidget {
    Q_OBJECT

public:
    explicit StudioPreviewPanel(VisualIdentityStudioState& state, QWidget* parent = nullptr);

private:
    VisualIdentityStudioState& _state;
};
