#pragma once

#include <QFuture>
#include <QList>

#include <optional>

#include "models/customer.h"
#include "models/product.h"
#include "models/repair_order.h"
#include "views/management/management_form.h"
#include "views/management/repair_order_dialog_frame.h"
#include "views/management/repair_order_rules.h"
#include "views/management/garage_saving_dialog.h"

class DialogKeyboard;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class RepairOrderLineCard;

// The editor of a garage repair order: vehicle, customer, workshop assignment, parts and
// labour lines with the live total. It stores the order itself.
class RepairOrderEditorDialog : public GarageSavingDialog {
    Q_OBJECT

public:
    // Modal; a tap outside does not close it. The order as the database returned it after the
    // save, or nothing when the editor was left without saving.
    static std::optional<RepairOrder> ask(QWidget* parent, const QList<Customer>& customers,
                                          const std::optional<RepairOrder>& existingOrder, const QList<Product>& products);

    RepairOrderEditorDialog(QWidget* parent, const QList<Customer>& customers, const std::optional<RepairOrder>& existingOrder,
                            const QList<Product>& products);
    ~RepairOrderEditorDialog() override;

    const std::optional<RepairOrder>& savedOrder() const { return _saved; }

    bool lookupsLoaded() const { return _lookupsLoaded; }
    QString errorText() const;
    int lineCount() const { return static_cast<int>(_cards.size()); }
    // The estimate shown and sent: the lines the save keeps, so that it is the total the order
    // is stored with (a line without description or quantity is left out, its amount too).
    double computedTotalTtc() const;
    double partsTotalTtc() const;
    double laborTotalTtc() const;

    void addPartLine();
    void addLaborLine();
    void removeLine(int position);
    void pickCatalogProductForLine(int position);
    void pickCustomer();
    void save();

signals:
    // The product and customer lists are in place (or their read failed).
    void lookupsReady();
    // A save ended with a refusal or a failure shown in the banner.
    void saveFailed();

private:
    struct Lookups {
        QList<Product> products;
        QList<Customer> customers;
    };

    QWidget* buildBody(bool compact);
    QWidget* pair(QWidget* first, QWidget* second, bool compact, QWidget* parent) const;
    void fillFrom(const RepairOrder& order);
    void loadLookups(const QList<Customer>& customers, const QList<Product>& products);
    void applyLookups(const QList<Product>& products, const QList<Customer>& customers);
    RepairOrderLineCard* appendCard(const RepairOrderRules::LineDraft& draft);
    void renumber();
    void refreshTotals();
    void setError(const QString& text);
    QString currencySymbol() const;

    // Waited for on close: the read borrows the database, which may go right after.
    QFuture<Lookups> _lookupsRead;
    std::optional<RepairOrder> _existing;
    std::optional<RepairOrder> _saved;
    std::optional<qint64> _customerId;
    QList<Product> _products;
    QList<Customer> _customers;
    QList<RepairOrderLineCard*> _cards;
    bool _lookupsLoaded = false;
    bool _compact = false;

    QLineEdit* _plate = nullptr;
    QLineEdit* _makeModel = nullptr;
    QLineEdit* _vin = nullptr;
    QLineEdit* _mileage = nullptr;
    QLineEdit* _customerName = nullptr;
    QLineEdit* _customerPhone = nullptr;
    QLineEdit* _mechanic = nullptr;
    QLineEdit* _bay = nullptr;
    QPlainTextEdit* _notes = nullptr;
    QPushButton* _chooseCustomer = nullptr;
    QLabel* _linesTitle = nullptr;
    QWidget* _noLines = nullptr;
    QVBoxLayout* _linesColumn = nullptr;
    QLabel* _total = nullptr;
    GarageDialogFrame::ErrorBanner _error;
    DialogKeyboard* _keyboard = nullptr;
};
