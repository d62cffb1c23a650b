#pragma once

#include <QWidget>

class VisualIdentityStudioState;

// The studio's "Écran TV Appel" tab: the modifier groups and the calling board. It edits the
// studio's state only.
class StudioTvTab : public QWidget {
    Q_OBJECT

public:
    explicit StudioTvTab(VisualIdentityStudioState& state, QWidget* parent = nullptr);

private:
    VisualIdentityStudioState& _state;
};
