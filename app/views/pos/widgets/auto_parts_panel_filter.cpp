/*
 * Works out which of the active vehicle's part groups are listed and how new ones join. The
 * functions keep no state: each reads the lookup state or the lists it is given. Stock answers
 * come from one matcher, fed with the catalogue's products and the active vehicle, so the list and
 * the counter agree.
 */
#include "views/pos/widgets/auto_parts_panel_filter.h"

#include <QSet>

#include "providers/catalog_provider.h"
#include "views/pos/widgets/auto_parts_lookup_state.h"

namespace AutoPartsPanelFilter {

// The same string is the first chip's label and the value visibleGroups() takes as "no category
// filter", so both must come from here.
QString allCategories()
{
    return QStringLiteral("Toutes");
}

QStringList categoryChips()
{
    return { allCategories(),
             QStringLiteral("Freinage"),
             QStringLiteral("Filtration"),
             QStringLiteral("Huiles & Lubrifiants"),
             QStringLiteral("Distribution & Courroies"),
             QStringLiteral("Embrayage & Transmission"),
             QStringLiteral("Suspension & Direction"),
             QStringLiteral("Électricité & Batterie") };
}

// Only the fields are lower-cased here, so a query "Filtre" would match nothing while "filtre"
// finds "Filtre à huile".
bool matchesText(const CompatiblePartGroup& group, const QString& query)
{
    if (query.isEmpty())
        return true;
    for (const QString& text : { group.partName, group.category, group.montageSystem, group.specs })
        if (text.toLower().contains(query))
            return true;
    for (const QString& oem : group.oemRefs)
        if (oem.toLower().contains(query))
            return true;
    for (const AftermarketRef& ref : group.aftermarketRefs)
        if (ref.ref.toLower().contains(query) || ref.brand.toLower().contains(query))
            return true;
    return false;
}

PartStockMatchResult matchOf(const AutoPartsLookupState& state, const CompatiblePartGroup& group)
{
    return state.parts().matchPartGroupToLocalCatalog(group, state.catalog().products(), state.activeVehicle());
}

QList<CompatiblePartGroup> visibleGroups(const AutoPartsLookupState& state)
{
    // Normalised once for the whole loop, in the form matchesText() needs.
    const QString query = state.partFilter().trimmed().toLower();
    const QString category = state.selectedCategory();
    const QList<Product> products = state.catalog().products();
    QList<CompatiblePartGroup> shown;
    for (const CompatiblePartGroup& group : state.partGroups()) {
        if (category != allCategories() && category != group.category)
            continue;
        if (!matchesText(group, query))
            continue;
        // Tested last, so the catalogue match runs only for groups that passed the other two
        // filters.
        if (state.onlyInStock() && !state.parts().matchPartGroupToLocalCatalog(group, products, state.activeVehicle()).hasInStock())
            continue;
        shown.append(group);
    }
    return shown;
}

int inStockGroupCount(const AutoPartsLookupState& state)
{
    const QList<Product> products = state.catalog().products();
    int count = 0;
    for (const CompatiblePartGroup& group : state.partGroups())
        if (state.parts().matchPartGroupToLocalCatalog(group, products, state.activeVehicle()).hasInStock())
            ++count;
    return count;
}

QList<CompatiblePartGroup> newGroups(const QList<CompatiblePartGroup>& found, const QList<CompatiblePartGroup>& existing)
{
    QSet<QString> seen;
    for (const CompatiblePartGroup& group : existing)
        seen.insert(group.id);
    QList<CompatiblePartGroup> added;
    for (const CompatiblePartGroup& group : found) {
        if (seen.contains(group.id))
            continue;
        // Remembering accepted ids also drops repeats within `found`: with A existing, A, B, B
        // gives one B.
        seen.insert(group.id);
        added.append(group);
    }
    return added;
}

QList<CompatiblePartGroup> mergeById(const QList<CompatiblePartGroup>& first, const QList<CompatiblePartGroup>& second)
{
    // Nothing counts as existing, so A, B followed by B, C gives A, B, C with B taken from
    // `first`.
    return newGroups(first + second, {});
}

} // namespace AutoPartsPanelFilter
