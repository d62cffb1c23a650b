/*
 * Declares the widget for a wizard step that keeps no copy of the drafts of its own, just a
 * reference to the shared SetupWizardState and pointers to its controls. The three field accessors
 * return the stored pointers as they are, null until something assigns them.
 */
#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SetupSwitchRow;
class SetupWizardState;

// Step 1: the station's name, and whether the till works with the ERP server (address, key,
// connection test and import) or alone. Draws the wizard's state; edits go to it.
class SetupServerStep : public QWidget {
    Q_OBJECT

public:
    SetupServerStep(SetupWizardState& state, QWidget* parent);

    QLineEdit* stationField() const { return _station; }
    QLineEdit* urlField() const { return _url; }
    QLineEdit* apiKeyField() const { return _apiKey; }

    void refresh();

private:
    QWidget* _buildAutoCard();
    QWidget* _buildOfflineCard();
    QWidget* _buildAdvancedPanel();
    // Takes the combo to fill as a parameter because the class holds two of them, _cardWarehouse
    // and _panelWarehouse.
    void _fillWarehouses(QComboBox* combo);

    // Held by reference, so the state must outlive this widget and cannot be swapped for another
    // after construction.
    SetupWizardState& _state;
    QLineEdit* _station = nullptr;
    QPushButton* _continue = nullptr;
    QWidget* _autoCard = nullptr;
    QLabel* _autoServer = nullptr;
    QWidget* _autoRunning = nullptr;
    QLabel* _autoStatusIcon = nullptr;
    QLabel* _autoStatus = nullptr;
    QPushButton* _retry = nullptr;
    SetupSwitchRow* _cardLan = nullptr;
    QWidget* _cardWarehouseBox = nullptr;
    QComboBox* _cardWarehouse = nullptr;
    QWidget* _offlineCard = nullptr;
    QPushButton* _advancedToggle = nullptr;
    QWidget* _advanced = nullptr;
    QPushButton* _erpTile = nullptr;
    QPushButton* _offlineTile = nullptr;
    QWidget* _erpFields = nullptr;
    QLineEdit* _url = nullptr;
    QLineEdit* _apiKey = nullptr;
    QAction* _eye = nullptr;
    SetupSwitchRow* _panelLan = nullptr;
    QPushButton* _test = nullptr;
    QLabel* _panelStatus = nullptr;
    QWidget* _panelWarehouseBox = nullptr;
    QComboBox* _panelWarehouse = nullptr;
};
