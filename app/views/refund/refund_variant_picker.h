#pragma once

#include <QList>

#include <optional>
#include <utility>

#include "models/cart_item.h"
#include "models/product_variant.h"

class QWidget;

// "Changer Taille / Couleur": for each returned line with variants, its active variants as
// tiles; a tap answers (the product of the ticket line, the variant). None when closed.
namespace RefundVariantPicker {

struct Group {
    CartItem line;
    QList<ProductVariant> variants;
};

std::optional<std::pair<Product, ProductVariant>> choose(QWidget* parent, const QList<Group>& groups);

} // namespace RefundVariantPicker
