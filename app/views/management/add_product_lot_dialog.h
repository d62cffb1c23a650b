#pragma once

#include <optional>

#include <QDialog>
#include <QList>

#include "models/product.h"
#include "models/product_lot.h"

// Records one stock lot of a product (number, expiry, quantity, cost) in a warehouse, or
// corrects an existing one.
class AddProductLotDialog : public QDialog {
    Q_OBJECT

public:
    // Modal. True after a save, false on "Annuler", nothing when closed otherwise.
    static std::optional<bool> ask(QWidget* parent, const std::optional<Product>& initialProduct,
                                   const std::optional<ProductLot>& existingLot = std::nullopt,
                                   const std::optional<QList<Product>>& products = std::nullopt);

private:
    explicit AddProductLotDialog(QWidget* parent);
};
