#pragma once

#include <optional>

#include <QList>
#include <QPointer>
#include <QString>

#include "models/product.h"
#include "models/repair_order.h"
#include "views/widgets/pos_dialog_shell.h"

class PosDatabase;
class QLabel;
class QLineEdit;
class QPushButton;

// Puts one catalogue article on a workshop repair order: appended to one of the open orders, or
// as the only line of a new order made from the plate, the vehicle and the client typed here.
// Accepted once the order is stored; orderRef() is then the stored order's reference.
class AutoPartsRepairOrderDialog : public PosDialogShell {
    Q_OBJECT

public:
    struct Start {
        Product product;
        QList<RepairOrder> openOrders; // newest first
        QString plate;
        QString makeModel;
        QString client;
        std::optional<qint64> customerId;
        std::optional<QString> vehicleVin;
    };
    AutoPartsRepairOrderDialog(PosDatabase& database, Start start, QWidget* parent);

    // The orders a part may still be added to: neither invoiced nor cancelled.
    static QList<RepairOrder> openOrdersOf(const QList<RepairOrder>& orders);

    const QString& orderRef() const { return _orderRef; }
    // The order as stored once accepted.
    const std::optional<RepairOrder>& storedOrder() const { return _stored; }
    bool isSaving() const { return _saving; }

    void createQuickOrder();
    void appendToOrder(const RepairOrder& order);

    QLineEdit* plateField() const { return _plate; }
    QLineEdit* makeModelField() const { return _makeModel; }
    QLineEdit* clientField() const { return _client; }

public slots:
    void reject() override;

private:
    RepairOrderLine newLine() const;
    void setSaving(bool saving);
    void showError(const QString& text);
    void ended(const std::optional<RepairOrder>& stored, const QString& failure);

    PosDatabase& _database;
    Start _start;
    bool _saving = false;
    QString _orderRef;
    std::optional<RepairOrder> _stored;
    QLineEdit* _plate = nullptr;
    QLineEdit* _makeModel = nullptr;
    QLineEdit* _client = nullptr;
    QLabel* _error = nullptr;
    QPushButton* _create = nullptr;
    QList<QPushButton*> _entries;
};
