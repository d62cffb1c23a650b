#pragma once

#include <optional>

#include <QDateTime>
#include <QList>

#include "models/cake_order.h"
#include "models/customer.h"
#include "views/management/bakery_dialog.h"

class PosDatabase;
class QBoxLayout;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// Books a made-to-measure cake: the customer (from the file or typed), the cake, its servings
// and inscription, the pickup, the total, the deposit paid now and how. The store gives the
// order its reference and books the deposit into the open shift; the dialog then closes
// accepted with the stored order.
class CakeOrderDialog : public BakeryDialog {
    Q_OBJECT

public:
    static constexpr int kNarrowBelow = 460;

    CakeOrderDialog(const QList<Customer>& customers, const QString& currencySymbol, PosDatabase& database, QWidget* parent);

    const std::optional<CakeOrder>& stored() const { return _stored; }
    QDateTime pickupDateTime() const { return _pickup; }
    // Keeps the time of day / the date.
    void setPickupDate(const QDate& date);
    void setPickupTime(const QTime& time);
    double totalTtc() const;
    double depositPaid() const;
    double remainingBalance() const;
    qint64 servings() const;
    QString depositMethod() const { return _method; }
    void setDepositMethod(const QString& method);
    std::optional<qint64> selectedCustomerId() const { return _customerId; }
    // The order as it would be handed to the store now.
    CakeOrder draft(const QDateTime& now) const;
    bool isNarrow() const { return _narrow; }

protected:
    QList<QLineEdit*> fields() const override;
    void lockControls(bool locked) override;
    void confirm() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildBody(const QString& currencySymbol);
    void chooseCustomer(int index);
    void refreshPickup();
    void refreshRemaining();
    void applyWidth();
    void pickDate();
    void pickTime();

    PosDatabase& _database;
    QList<Customer> _customers;
    std::optional<qint64> _customerId;
    QDateTime _pickup;
    QString _method = QStringLiteral("cash");
    std::optional<CakeOrder> _stored;
    bool _narrow = false;

    QComboBox* _picker = nullptr;
    QLineEdit* _name = nullptr;
    QLineEdit* _phone = nullptr;
    QLineEdit* _description = nullptr;
    QLineEdit* _servings = nullptr;
    QLabel* _servingsCaption = nullptr;
    QLineEdit* _inscription = nullptr;
    QLineEdit* _total = nullptr;
    QLineEdit* _deposit = nullptr;
    QLineEdit* _notes = nullptr;
    QPushButton* _dateButton = nullptr;
    QPushButton* _timeButton = nullptr;
    QList<QPushButton*> _quick;
    QGridLayout* _quickGrid = nullptr;
    QList<QPushButton*> _methods;
    QLabel* _remaining = nullptr;
    QWidget* _remainingBox = nullptr;
    QList<QBoxLayout*> _pairs;
    QWidget* _servingsBlock = nullptr;
};
