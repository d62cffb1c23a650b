#pragma once

#include <QFrame>

class QLabel;
class QPushButton;
class QSlider;
class QWidget;
class VisualIdentityStudioState;

// "Palette Architecturale & Surfaces Borne": the two brand colours, the kiosk's surface and the
// radius of its product cards.
class StudioBrandPaletteSection : public QFrame {
    Q_OBJECT

public:
    explicit StudioBrandPaletteSection(VisualIdentityStudioState& state, QWidget* parent = nullptr);

private:
    void refresh();

    VisualIdentityStudioState& _state;
    QLabel* _primaryCaption = nullptr;
    QLabel* _secondaryCaption = nullptr;
    QLabel* _radiusCaption = nullptr;
};

// "Mise en Page Borne, Typographie & Fond": the layouts of the kiosk's welcome and catalogue
// screens, the titles' typography, the call-to-action style and the welcome background.
class StudioBrandLayoutSection : public QFrame {
    Q_OBJECT

public:
    explicit StudioBrandLayoutSection(VisualIdentityStudioState& state, QWidget* parent = nullptr);

    void importBackground();
    void removeBackground();

private:
    void refresh();

    VisualIdentityStudioState& _state;
    QPushButton* _choose = nullptr;
    QPushButton* _remove = nullptr;
    QLabel* _overlayCaption = nullptr;
    QSlider* _overlay = nullptr;
};

namespace StudioBrandSections {
// A section card with its header, as the tab's sections share it.
QFrame* card(const QString& name, const QString& icon, const QString& title, const QString& subtitle, QWidget* parent);
} // namespace StudioBrandSections
