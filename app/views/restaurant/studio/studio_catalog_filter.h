#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "models/product.h"

// The dishes the catalogue tab lists for its search and category chip.
namespace StudioCatalogFilter {

// In the given order: the products of `category` exactly (every one when none) whose lower-cased
// label, or else ref, holds the lower-cased query as typed; a query of blanks keeps them all.
QList<Product> matching(const QList<Product>& products, const QString& query, const std::optional<QString>& category);

// The footer's counter: "Affichage de 40 sur 95 plats".
QString counterText(int shown, int matching);

} // namespace StudioCatalogFilter
