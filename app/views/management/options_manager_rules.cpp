/*
 * Computes the manager's texts, choices and edited groups from the values passed in, keeping
 * nothing between calls. The longer texts are built from the shorter ones, detailLine from
 * describeScope and requirementText, and the selection after a reload rests on findGroup. The
 * three withOption functions work on a copy, so the caller's group stays as it was until it
 * chooses to use the returned one; options are matched by id.
 */
#include "views/management/options_manager_rules.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <QSet>

#include "utils/rounding.h"

namespace OptionsManagerRules {

QStringList availableCategories(const QList<PosCategory>& categories, const QList<Product>& products)
{
    QStringList names;
    QSet<QString> seen;
    // Only "tous" is compared without regard to case. The check for repeats is exact, so
    // "Boissons" and "boissons" both stay, while " Boissons " is trimmed first and counts as a
    // repeat.
    const auto add = [&](const QString& raw) {
        const QString name = raw.trimmed();
        if (name.isEmpty() || name.compare(QStringLiteral("tous"), Qt::CaseInsensitive) == 0 || seen.contains(name))
            return;
        seen.insert(name);
        names.append(name);
    };
    for (const PosCategory& category : categories)
        add(category.name);
    for (const Product& product : products)
        add(product.category);
    // Names that differ only in case compare equal here; the stable sort leaves them in the order
    // met, category records before products.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
    return names;
}

QHash<qint64, Product> productsById(const QList<Product>& products)
{
    QHash<qint64, Product> byId;
    byId.reserve(products.size());
    // When two products share an id, the later one replaces the earlier.
    for (const Product& product : products)
        byId.insert(product.id, product);
    return byId;
}

QString describeScope(const ModifierGroup& group, const QHash<qint64, Product>& byId)
{
    // An absent filter and a blank one count the same: no filter.
    const QString filter = group.category_filter.value_or(QString()).trimmed();
    const QList<qint64>& ids = group.product_ids;
    if (filter.isEmpty() && ids.isEmpty())
        return QStringLiteral("Tous les articles (Global)");
    const auto labelOf = [&](qint64 id) {
        const auto found = byId.constFind(id);
        return found == byId.cend() ? QStringLiteral("Article #") + QString::number(id) : found->label;
    };
    QStringList parts;
    if (!filter.isEmpty())
        parts << QStringLiteral("Catégories : ") + filter;
    // At most two labels are written out and the rest are counted: five ids give "Articles (5) :
    // A, B +3".
    if (ids.size() == 1)
        parts << QStringLiteral("Article : ") + labelOf(ids.first());
    else if (ids.size() == 2)
        parts << QStringLiteral("Articles : ") + labelOf(ids.at(0)) + QStringLiteral(", ") + labelOf(ids.at(1));
    else if (ids.size() > 2)
        parts << QStringLiteral("Articles (") + QString::number(ids.size()) + QStringLiteral(") : ") + labelOf(ids.at(0)) + QStringLiteral(", ")
                     + labelOf(ids.at(1)) + QStringLiteral(" +") + QString::number(ids.size() - 2);
    return parts.join(QStringLiteral(" · "));
}

QString requirementText(const ModifierGroup& group)
{
    return group.is_required ? QStringLiteral("Obligatoire") : QStringLiteral("Facultatif");
}

QString boundsText(const ModifierGroup& group)
{
    return QStringLiteral("Min ") + QString::number(group.min_selections) + QStringLiteral(" / Max ") + QString::number(group.max_selections);
}

QString optionCountText(const ModifierGroup& group)
{
    return QString::number(group.modifiers.size()) + QStringLiteral(" option(s)");
}

QString detailLine(const ModifierGroup& group, const QHash<qint64, Product>& byId)
{
    return describeScope(group, byId) + QStringLiteral(" · ") + requirementText(group) + QStringLiteral(" (Min ")
           + QString::number(group.min_selections) + QStringLiteral(", Max ") + QString::number(group.max_selections) + QStringLiteral(")");
}

// The pointer returned points into `groups`, so it holds only while that list lives and is not
// changed. Null means no id was given or no group has it.
const ModifierGroup* findGroup(const QList<ModifierGroup>& groups, const std::optional<QString>& id)
{
    if (!id)
        return nullptr;
    for (const ModifierGroup& group : groups)
        if (group.id == *id)
            return &group;
    return nullptr;
}

std::optional<QString> chooseSelection(const QList<ModifierGroup>& groups, const std::optional<QString>& selectId,
                                       const std::optional<QString>& current)
{
    // An unset id finds no group, so it falls through to the next choice just as an outdated one
    // does.
    if (findGroup(groups, selectId))
        return selectId;
    if (findGroup(groups, current))
        return current;
    if (groups.isEmpty())
        return std::nullopt;
    return groups.first().id;
}

QString priceFieldText(double priceDelta)
{
    return Rounding::fixedText(priceDelta, 2);
}

double readPrice(const QString& text)
{
    QString cleaned = text;
    cleaned.replace(u',', u'.');
    bool ok = false;
    const double value = cleaned.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0)
        return 0;
    return Rounding::cents(value);
}

int clampMaxQty(qint64 maxQty)
{
    // Clamped while still 64 bits wide, then narrowed: 4294967297 gives 10, where narrowing first
    // would have made it 1.
    return int(std::clamp<qint64>(maxQty, 1, 10));
}

QString newOptionId()
{
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    return QStringLiteral("mod_") + QString::number(qint64(micros));
}

ModifierGroup withOptionAdded(const ModifierGroup& group, const ProductModifier& option)
{
    ModifierGroup copy = group;
    copy.modifiers.append(option);
    return copy;
}

ModifierGroup withOptionReplaced(const ModifierGroup& group, const ProductModifier& option)
{
    ModifierGroup copy = group;
    // The loop goes by reference so that the assignment lands in the copy, and it stops at the
    // first match, leaving the order of the options unchanged.
    for (ProductModifier& current : copy.modifiers) {
        if (current.id == option.id) {
            current = option;
            return copy;
        }
    }
    // Removed meanwhile (another station): the edit is kept rather than lost.
    copy.modifiers.append(option);
    return copy;
}

ModifierGroup withOptionRemoved(const ModifierGroup& group, const QString& optionId)
{
    ModifierGroup copy = group;
    // Drops every option with that id; an id the group lacks gives back an equal copy.
    copy.modifiers.removeIf([&](const ProductModifier& option) { return option.id == optionId; });
    return copy;
}

} // namespace OptionsManagerRules
