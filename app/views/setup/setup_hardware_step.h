#pragma once

#include <QWidget>

class QPushButton;
class SetupSwitchRow;
class SetupWizardState;

// Step 3: the receipt paper width and the till's four on/off options.
class SetupHardwareStep : public QWidget {
    Q_OBJECT

public:
    SetupHardwareStep(SetupWizardState& state, QWidget* parent);
    void refresh();

private:
    SetupWizardState& _state;
    QPushButton* _paper80 = nullptr;
    QPushButton* _paper58 = nullptr;
    SetupSwitchRow* _autoCut = nullptr;
    SetupSwitchRow* _drawer = nullptr;
    SetupSwitchRow* _sounds = nullptr;
    SetupSwitchRow* _startAtLogin = nullptr;
};
