#include "views/management/add_product_lot_dialog.h"

AddProductLotDialog::AddProductLotDialog(QWidget* parent)
    : QDialog(parent)
{
}

std::optional<bool> AddProductLotDialog::ask(QWidget* parent, const std::optional<Product>& initialProduct,
                                             const std::optional<ProductLot>& existingLot,
                                             const std::optional<QList<Product>>& products)
{
    Q_UNUSED(parent);
    Q_UNUSED(initialProduct);
    Q_UNUSED(existingLot);
    Q_UNUSED(products);
    return std::nullopt;
}
