#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QHash>
#include <QList>

#include <optional>

#include "core/hardware/tpe_service.h"
#include "models/customer.h"
#include "models/sale_order.h"
#include "views/widgets/pos_dialog_shell.h"

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStandardItemModel;
class RootHolders;

// The customers of the settlement dialog, two lines each: the name, then the ICE, the town or
// "Particulier".
class CreditCustomerModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    void setCustomers(const QList<Customer>& customers);
    Customer at(int row) const { return _customers.at(row); }
    // The customer whose account is shown: its row is bold in the accent colour.
    void setSelected(std::optional<qint64> id, const QColor& accent);

private:
    QList<Customer> _customers;
    std::optional<qint64> _selected;
    QColor _accent;
};

// The settlement of a customer's credit at the till: the open credit tickets, the balance due,
// and a payment in cash or by card that the database spreads over the oldest tickets.
//
// A settlement is recorded here first, under a reference no other settlement can carry; the
// ERP receives it from the synchronisation queue, keyed by that reference, so that neither a
// retry nor a lost answer can post it twice. A card approved on the terminal is kept for the
// same amount until the settlement is recorded, so a failed write never charges the card again:
// until then the customer, the tender and the amount stay as they were.
class CreditPaymentDialog : public PosDialogShell {
    Q_OBJECT

public:
    explicit CreditPaymentDialog(QWidget* parent = nullptr);
    static CreditPaymentDialog* openFor(QWidget* context);

    // The open credit of a sale, less what refunds to the account took off it, and the balance
    // due of a customer from his tickets (both as the screen shows them).
    static double openCredit(const SaleOrder& sale, double refundedOnAccount = 0);
    static double balanceDue(const Customer& customer, const QList<SaleOrder>& sales);
    // "REG-" + the station code + "-" + the moment to the millisecond + "-" + four random hex digits.
    static QString newReference(const QString& stationCode);

    std::optional<Customer> selectedCustomer() const { return _selectedCustomer; }
    double balance() const { return _balanceDue; }
    QList<SaleOrder> openSales() const { return _creditSales; }
    bool isProcessing() const { return _isProcessing; }
    QString lastReference() const { return _lastReference; }

    void selectCustomerRow(int row);
    void submitPayment();

signals:
    void settled(const QString& reference, double amount);

protected:
    // A card approved on the terminal whose settlement was not recorded is voided there first.
    void reject() override;

private:
    void loadCustomers(const QString& search);
    void refreshAccount();

    RootHolders* _holders = nullptr;
    CreditCustomerModel _customers;
    QStandardItemModel* _salesModel = nullptr;
    std::optional<Customer> _selectedCustomer;
    QList<SaleOrder> _creditSales;
    QHash<QString, double> _refundedOnAccount; // by ticket id
    double _balanceDue = 0;
    bool _isProcessing = false;
    PaymentMethodType _paymentMethod = PaymentMethodType::cash;
    std::optional<TpeTransactionResult> _approved;
    double _approvedAmount = 0;
    QString _lastReference;
    QLineEdit* _search = nullptr;
    QListView* _customerList = nullptr;
    QWidget* _account = nullptr;
    QLabel* _empty = nullptr;
    QLabel* _name = nullptr;
    QLabel* _ids = nullptr;
    QLabel* _balanceLabel = nullptr;
    QListView* _salesList = nullptr;
    QLabel* _noSales = nullptr;
    QPushButton* _cash = nullptr;
    QPushButton* _card = nullptr;
    QList<QPushButton*> _pills;
    QLineEdit* _amount = nullptr;
    QPushButton* _submit = nullptr;
};
