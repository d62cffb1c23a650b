#pragma once

#include <QWidget>

class VisualIdentityStudioState;

// The studio's "Catalogue & Badges" tab: catalogue visuals, category glyphs and dish badges. It
// edits the studio's state only.
class StudioCatalogTab : public QWidget {
    Q_OBJECT

public:
    explicit StudioCatalogTab(VisualIdentityStudioState& state, QWidget* parent = nullptr);

private:
    VisualIdentityStudioState& _state;
};
