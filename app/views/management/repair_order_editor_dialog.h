#pragma once

#include <QList>

#include <optional>

#include "models/customer.h"
#include "models/product.h"
#include "models/repair_order.h"
#include "views/widgets/pos_dialog_shell.h"

// The editor of a garage repair order: vehicle, customer, workshop assignment, parts and
// labour lines with the live total. It stores the order itself.
class RepairOrderEditorDialog : public PosDialogShell {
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

private:
    std::optional<RepairOrder> _saved;
};
