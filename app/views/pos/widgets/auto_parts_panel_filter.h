#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "models/compatible_part_group.h"
#include "models/part_stock_match_result.h"

class AutoPartsLookupState;

// Which part groups the parts panel lists, and how new groups join a list.
namespace AutoPartsPanelFilter {

QString allCategories(); // "Toutes"
QStringList categoryChips();

// `query` trimmed and lower-cased, empty meaning no text filter.
bool matchesText(const CompatiblePartGroup& group, const QString& query);
PartStockMatchResult matchOf(const AutoPartsLookupState& state, const CompatiblePartGroup& group);
// The active vehicle's groups that pass the category, stock and text filters, in order.
QList<CompatiblePartGroup> visibleGroups(const AutoPartsLookupState& state);
// Groups in stock among all the vehicle's groups, whatever the filters.
int inStockGroupCount(const AutoPartsLookupState& state);
// The groups of `found` whose id is neither in `existing` nor earlier in `found`.
QList<CompatiblePartGroup> newGroups(const QList<CompatiblePartGroup>& found, const QList<CompatiblePartGroup>& existing);
// `first` then `second`, keeping the first group of each id.
QList<CompatiblePartGroup> mergeById(const QList<CompatiblePartGroup>& first, const QList<CompatiblePartGroup>& second);

} // namespace AutoPartsPanelFilter
