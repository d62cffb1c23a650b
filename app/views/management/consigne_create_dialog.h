#pragma once

#include <optional>

#include <QList>

#include "models/consigne_deposit.h"
#include "models/customer.h"
#include "models/repair_order.h"
#include "views/management/management_form.h"
#include "views/management/garage_saving_dialog.h"

class DialogKeyboard;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Takes a new deposit on an exchange part: the part, the amount, the customer and, when the
// workshop has orders, the repair order it belongs to. It stores the deposit itself.
class ConsigneCreateDialog : public GarageSavingDialog {
    Q_OBJECT

public:
    ConsigneCreateDialog(QWidget* parent, const QList<Customer>& customers, const QList<RepairOrder>& repairOrders);
    ~ConsigneCreateDialog() override;

    const std::optional<ConsigneDeposit>& stored() const { return _stored; }
    QString errorText() const;
    std::optional<qint64> customerId() const { return _customerId; }
    std::optional<QString> linkedOrderId() const { return _linkedOrderId; }

    void pickCustomer();
    // The drop-down's entry `index`: 0 is "Aucun OR lié", then the orders in their order.
    void linkOrder(int index);
    void save();


signals:
    void saveFailed();

private:
    QWidget* buildBody();
    void setError(const QString& text);

    QList<Customer> _customers;
    QList<RepairOrder> _orders;
    std::optional<qint64> _customerId;
    std::optional<QString> _linkedOrderId;
    std::optional<ConsigneDeposit> _stored;

    QLabel* _error = nullptr;
    QLineEdit* _label = nullptr;
    QLineEdit* _amount = nullptr;
    QLineEdit* _customer = nullptr;
    QComboBox* _order = nullptr;
    QPlainTextEdit* _notes = nullptr;
    DialogKeyboard* _keyboard = nullptr;
};
