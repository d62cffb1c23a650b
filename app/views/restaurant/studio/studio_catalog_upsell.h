#pragma once

#include <QWidget>

class QFrame;

class QComboBox;
class QGridLayout;
class QLineEdit;
class ToggleSwitch;
class VisualIdentityStudioState;

// The upsell card of the catalogue tab: the switch, and while it is on the banner title and
// the suggested category, side by side when the card is wide enough.
class StudioCatalogUpsellCard : public QWidget {
    Q_OBJECT

public:
    StudioCatalogUpsellCard(VisualIdentityStudioState& state, QWidget* parent = nullptr);

    ToggleSwitch* upsellSwitch() const { return _switch; }
    QLineEdit* titleField() const { return _title; }
    QComboBox* categoryBox() const { return _category; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void redraw();
    void placeFields();

    VisualIdentityStudioState& _state;
    QFrame* _card = nullptr;
    ToggleSwitch* _switch = nullptr;
    QWidget* _fields = nullptr;
    QGridLayout* _grid = nullptr;
    QWidget* _titleRow = nullptr;
    QLineEdit* _title = nullptr;
    QWidget* _categoryRow = nullptr;
    QComboBox* _category = nullptr;
    bool _wide = true;
};
