#pragma once

#include <QList>
#include <QWidget>

class QGridLayout;
class QScrollArea;
class StudioBrandLayoutSection;
class StudioBrandLogoSection;
class StudioPresetGrid;
class VisualIdentityStudioState;

// The studio's "Identité & Thème" tab: theme presets, brand texts and logo, colours and
// surfaces, layouts and typography, service-mode titles. It edits the studio's state only.
class StudioBrandTab : public QWidget {
    Q_OBJECT

public:
    explicit StudioBrandTab(VisualIdentityStudioState& state, QWidget* parent = nullptr);

    QScrollArea* scroller() const { return _scroll; }
    StudioPresetGrid* presets() const { return _presets; }
    StudioBrandLogoSection* logoSection() const { return _logo; }
    StudioBrandLayoutSection* layoutSection() const { return _layout; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildServiceSection(QWidget* parent);
    void placeServiceFields(bool paired);

    VisualIdentityStudioState& _state;
    QScrollArea* _scroll = nullptr;
    StudioPresetGrid* _presets = nullptr;
    StudioBrandLogoSection* _logo = nullptr;
    StudioBrandLayoutSection* _layout = nullptr;
    QGridLayout* _serviceGrid = nullptr;
    QList<QWidget*> _serviceFields;
    int _servicePaired = -1;
};
