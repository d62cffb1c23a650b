#pragma once

#include <QWidget>

class VisualIdentityStudioState;

// The studio's "Écran d'Accueil Borne" tab: the kiosk's welcome screen and its promotional
// slides. It edits the studio's state only.
class StudioWelcomeTab : public QWidget {
    Q_OBJECT

public:
    explicit StudioWelcomeTab(VisualIdentityStudioState& state, QWidget* parent = nullptr);

private:
    VisualIdentityStudioState& _state;
};
