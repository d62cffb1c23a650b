#pragma once

#include <QList>
#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class SetupRecoveryCodeCard;
class SetupSwitchRow;
class SetupWizardState;

// Step 2: the store's identity, the station, the first administrator and his PIN, the
// currency, the trade and its defaults, the VAT regime and, for restaurants and fast food, the
// station's role on the store network.
class SetupStoreStep : public QWidget {
    Q_OBJECT

public:
    SetupStoreStep(SetupWizardState& state, QWidget* parent);

    QLineEdit* storeNameField() const { return _storeName; }
    SetupRecoveryCodeCard* recoveryCard() const { return _recovery; }
    // The text fields, with the on-screen keyboard's hint of each.
    struct KeyboardField {
        QLineEdit* edit;
        QString hint;
        bool numeric;
        bool hidden;
    };
    QList<KeyboardField> keyboardFields() const;

    void refresh();

private:
    QWidget* _buildChoices();
    QWidget* _buildVatBox();
    QWidget* _buildRestaurantBox();

    SetupWizardState& _state;
    QLabel* _importedBadge = nullptr;
    QLineEdit* _storeName = nullptr;
    QLineEdit* _station = nullptr;
    QLineEdit* _adminName = nullptr;
    QLineEdit* _adminPin = nullptr;
    QLineEdit* _address = nullptr;
    QLineEdit* _phone = nullptr;
    QLineEdit* _ice = nullptr;
    QLabel* _iceNote = nullptr;
    QAction* _iceValid = nullptr;
    QLineEdit* _patente = nullptr;
    QLineEdit* _masterIp = nullptr;
    QLineEdit* _pairingCode = nullptr;
    SetupRecoveryCodeCard* _recovery = nullptr;
    QList<QPushButton*> _currencyChips;
    QList<QPushButton*> _modeChips;
    QPushButton* _vatOff = nullptr;
    QPushButton* _vatOn = nullptr;
    QWidget* _rates = nullptr;
    QList<QPushButton*> _rateChips;
    QWidget* _restaurant = nullptr;
    QList<QPushButton*> _roleChips;
    QWidget* _masterBox = nullptr;
    SetupSwitchRow* _floorPlan = nullptr;
    SetupSwitchRow* _payFirst = nullptr;
    SetupSwitchRow* _quickCafe = nullptr;
};
