/*
 * Selects the dishes to list in one pass over the products, testing the category first and then
 * the text, and words the counter from the numbers it is given.
 */
#include "views/restaurant/studio/studio_catalog_filter.h"

namespace StudioCatalogFilter {

QList<Product> matching(const QList<Product>& products, const QString& query, const std::optional<QString>& category)
{
    // True when the query is blank, which skips the text test. Otherwise blanks count: " burger"
    // does not match the label "Burger".
    const bool anyText = query.trimmed().isEmpty();
    const QString needle = query.toLower();
    QList<Product> kept;
    for (const Product& product : products) {
        if (category && product.category != *category)
            continue;
        if (!anyText && !product.label.toLower().contains(needle) && !product.ref.toLower().contains(needle))
            continue;
        kept.append(product);
    }
    return kept;
}

QString counterText(int shown, int matching)
{
    return QStringLiteral("Affichage de ") + QString::number(shown) + QStringLiteral(" sur ") + QString::number(matching)
        + QStringLiteral(" plats");
}

} // namespace StudioCatalogFilter
