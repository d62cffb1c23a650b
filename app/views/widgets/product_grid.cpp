#include "views/widgets/product_grid.h"

ProductGrid::ProductGrid(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("productGrid"));
}

void ProductGrid::requestSearchFocus() {}
