#include "views/management/repair_order_editor_dialog.h"

std::optional<RepairOrder> RepairOrderEditorDialog::ask(QWidget* parent, const QList<Customer>& customers,
                                                        const std::optional<RepairOrder>& existingOrder,
                                                        const QList<Product>& products)
{
    RepairOrderEditorDialog dialog(parent, customers, existingOrder, products);
    dialog.exec();
    return dialog.savedOrder();
}

RepairOrderEditorDialog::RepairOrderEditorDialog(QWidget* parent, const QList<Customer>&, const std::optional<RepairOrder>&,
                                                 const QList<Product>&)
    : PosDialogShell(PosDialogShell::Options{}, parent)
{
}

RepairOrderEditorDialog::~RepairOrderEditorDialog() = default;
