#pragma once

#include <QWidget>

class VisualIdentityStudioState;

// The studio's "Identité & Thème" tab: theme presets, brand texts and logo, colours and
// surfaces, layouts and typography, service-mode titles. It edits the studio's state only.
class StudioBrandTab : public QWidget {
    Q_OBJECT

public:
    explicit StudioBrandTab(VisualIdentityStudioState& state, QWidget* parent = nullptr);

private:
    VisualIdentityStudioState& _state;
};
