/*
 * Turns a stored modifier group into an editable Scope, keeps that Scope consistent as choices
 * change, and turns it back into a group. initialScope fills the Scope, the toggles and choice
 * setters change it in place, and previewGroup builds the group from it. No state is held between
 * calls: callers pass in the Scope, the products and the current time. previewGroup does not
 * validate, so saveRefusal has to be asked first when the group is meant to be saved.
 */
#include "views/restaurant/widgets/modifier_group_editor_rules.h"

#include <algorithm>

#include <QRegularExpression>

namespace ModifierGroupEditorRules {

namespace {

bool lowerLess(const QString& a, const QString& b)
{
    // Compares character codes, not locale order, so "Éclair" sorts after "Zeste".
    return a.toLower() < b.toLower();
}

QString articleName(qint64 id, const QHash<qint64, Product>& productsById)
{
    const auto found = productsById.constFind(id);
    // An id with no known product still gets a readable name: 42 gives "Article #42".
    return found != productsById.cend() ? found->label : QStringLiteral("Article #") + QString::number(id);
}

} // namespace

QStringList splitCategoryFilter(const std::optional<QString>& filter)
{
    QStringList names;
    if (!filter)
        return names;
    static const QRegularExpression separators(QStringLiteral("[,;|]"));
    // " Pizza, Boissons;;Pizza" gives "Pizza" then "Boissons": the blank piece and the second
    // "Pizza" are dropped.
    for (const QString& piece : filter->split(separators)) {
        const QString name = piece.trimmed();
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    return names;
}

Scope initialScope(const std::optional<ModifierGroup>& existing)
{
    Scope scope;
    if (!existing)
        return scope;
    scope.categories = splitCategoryFilter(existing->category_filter);
    for (qint64 id : existing->product_ids)
        if (!scope.productIds.contains(id))
            scope.productIds << id;
    // A group with both categories and articles opens on the categories tab; one with neither
    // keeps the default tab, all.
    if (!scope.productIds.isEmpty() && scope.categories.isEmpty())
        scope.tab = ScopeTab::articles;
    else if (!scope.categories.isEmpty())
        scope.tab = ScopeTab::categories;
    scope.required = existing->is_required;
    scope.minimum = existing->min_selections;
    scope.maximum = std::clamp<qint64>(existing->max_selections, 1, 20);
    return scope;
}

QStringList categoryOptions(const QStringList& given, const QList<Product>& products, const QStringList& chosen)
{
    QStringList names;
    const auto add = [&names](const QString& raw) {
        const QString name = raw.trimmed();
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    };
    for (const QString& name : given)
        add(name);
    for (const Product& product : products)
        add(product.category);
    // Chosen names are added too, so a category that is neither given nor used by a product still
    // has an option to untick.
    for (const QString& name : chosen)
        add(name);
    // Repeats are matched by exact case, so "Pizza" and "pizza" both stay; the stable sort leaves
    // them in the order they were added.
    std::stable_sort(names.begin(), names.end(), lowerLess);
    return names;
}

QList<Product> sortedByLabel(QList<Product> products)
{
    std::stable_sort(products.begin(), products.end(), [](const Product& a, const Product& b) { return lowerLess(a.label, b.label); });
    return products;
}

void setRequired(Scope& scope, bool on)
{
    scope.required = on;
    // Switching on from minimum 0, maximum 1 gives 1 and 1; switching off resets the minimum to 0
    // and leaves the maximum alone.
    scope.minimum = on ? std::max<qint64>(scope.minimum, 1) : 0;
    scope.maximum = std::max(scope.maximum, scope.minimum);
}

void chooseMinimum(Scope& scope, qint64 value)
{
    scope.minimum = value;
    // A minimum of 0 leaves the switch as it was.
    if (value > 0)
        scope.required = true;
    // The maximum follows upwards: choosing 3 while it is 1 makes it 3.
    scope.maximum = std::max(scope.maximum, value);
}

void chooseMaximum(Scope& scope, qint64 value)
{
    scope.maximum = value;
    // The minimum follows downwards: with a minimum of 3, choosing 2 makes both 2. The switch is
    // not touched.
    scope.minimum = std::min(scope.minimum, value);
}

void openTab(Scope& scope, ScopeTab tab)
{
    scope.tab = tab;
    // Moving between the other two tabs keeps both selections, which lets one group combine
    // categories and articles.
    if (tab == ScopeTab::all) {
        scope.categories.clear();
        scope.productIds.clear();
    }
}

void toggleCategory(Scope& scope, const QString& name)
{
    if (!scope.categories.removeOne(name))
        scope.categories << name;
}

void toggleProduct(Scope& scope, qint64 id)
{
    // removeOne returns false when the id is absent, and that is when it is added, at the end. One
    // removal is enough because the list holds no repeats.
    if (!scope.productIds.removeOne(id))
        scope.productIds << id;
}

QList<Product> filteredArticles(const QList<Product>& sorted, const Scope& scope, const QString& categoryChoice, const QString& search)
{
    const QString needle = search.trimmed().toLower();
    const QString category = categoryChoice.trimmed().toLower();
    // The "Toutes" test is exact, whereas real categories are compared trimmed and without regard
    // to case.
    const bool anyCategory = categoryChoice == kAllCategories;
    QList<Product> chosen;
    QList<Product> others;
    for (const Product& p : sorted) {
        if (!anyCategory && p.category.trimmed().toLower() != category)
            continue;
        // A missing barcode counts as empty text, which cannot contain a non-empty search.
        if (!needle.isEmpty() && !p.label.toLower().contains(needle) && !p.ref.toLower().contains(needle)
            && !p.category.toLower().contains(needle) && !p.barcode.value_or(QString()).toLower().contains(needle))
            continue;
        (scope.productIds.contains(p.id) ? chosen : others) << p;
    }
    // Both halves keep the order of `sorted`, so that list must already be in label order.
    return chosen + others;
}

QString saveRefusal(const QString& name, const Scope& scope)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("Veuillez saisir un nom pour le groupe d'options.");
    // Either selection is enough, whichever of the two tabs is open.
    if (scope.tab != ScopeTab::all && scope.categories.isEmpty() && scope.productIds.isEmpty())
        return QStringLiteral("Sélectionnez au moins un article ou une catégorie, ou choisissez « Tous les articles ».");
    return {};
}

ModifierGroup previewGroup(const QString& name, const Scope& scope, const std::optional<ModifierGroup>& existing, qint64 nowMicros)
{
    const bool global = scope.tab == ScopeTab::all && scope.categories.isEmpty() && scope.productIds.isEmpty();
    ModifierGroup group;
    // An existing group keeps its id, so saving it does not create a new identity.
    group.id = existing ? existing->id : QStringLiteral("grp_") + QString::number(nowMicros);
    group.name = name.trimmed();
    if (!global && !scope.categories.isEmpty())
        group.category_filter = scope.categories.join(QStringLiteral(", "));
    if (!global) {
        group.product_ids = scope.productIds;
        // Sorts the group's copy, so ids chosen as 9 then 4 are saved as 4, 9 while the Scope
        // keeps the order of choice.
        std::sort(group.product_ids.begin(), group.product_ids.end());
    }
    group.is_required = scope.required;
    group.min_selections = scope.minimum;
    group.max_selections = std::max<qint64>(scope.maximum, 1);
    // The Scope does not carry the options, so they are copied from the existing group; otherwise
    // an edit would lose them.
    if (existing)
        group.modifiers = existing->modifiers;
    return group;
}

QString describeScope(const ModifierGroup& group, const QHash<qint64, Product>& productsById)
{
    const QString global = QStringLiteral("Tous les articles (Global)");
    if (group.isGlobal())
        return global;
    QStringList parts;
    if (group.hasCategoryFilter())
        parts << QStringLiteral("Catégories : ") + group.category_filter->trimmed();
    if (!group.product_ids.isEmpty()) {
        QStringList names;
        for (qint64 id : group.product_ids)
            names << articleName(id, productsById);
        if (names.size() == 1)
            parts << QStringLiteral("Article : ") + names.first();
        else if (names.size() == 2)
            parts << QStringLiteral("Articles : ") + names.join(QStringLiteral(", "));
        else
            parts << QStringLiteral("Articles (") + QString::number(names.size()) + QStringLiteral(") : ") + names.at(0) + QStringLiteral(", ")
                         + names.at(1) + QStringLiteral(" +") + QString::number(names.size() - 2);
    }
    return parts.isEmpty() ? global : parts.join(QStringLiteral(" · "));
}

} // namespace ModifierGroupEditorRules
