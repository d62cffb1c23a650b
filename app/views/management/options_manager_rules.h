#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "models/pos_category.h"
#include "models/product.h"
#include "models/restaurant/modifier_group.h"

// The rules of the options and supplements manager that need no screen: the category names
// offered to the group editor, a group's scope in words, the selection after a reload, the
// option editor's price and quantity readings, and the copies of a group that each option
// action saves whole.
namespace OptionsManagerRules {

// Every category record's name (all levels), then every product's category: trimmed, blank
// and "Tous" (any case) dropped, each distinct text once, sorted on the lower-cased names.
QStringList availableCategories(const QList<PosCategory>& categories, const QList<Product>& products);

// "Tous les articles (Global)", else the filter's categories and/or the listed articles; an id
// the map lacks is written "Article #" and the id.
QString describeScope(const ModifierGroup& group, const QHash<qint64, Product>& productsById);
QHash<qint64, Product> productsById(const QList<Product>& products);

// "Obligatoire" or "Facultatif".
QString requirementText(const ModifierGroup& group);
// "Min 0 / Max 2".
QString boundsText(const ModifierGroup& group);
// "4 option(s)".
QString optionCountText(const ModifierGroup& group);
// The right pane's line under the group's name: scope · requirement (Min, Max).
QString detailLine(const ModifierGroup& group, const QHash<qint64, Product>& productsById);

// `selectId` when such a group exists, else `current` when it still exists, else the first
// group's id, else none.
std::optional<QString> chooseSelection(const QList<ModifierGroup>& groups, const std::optional<QString>& selectId,
                                       const std::optional<QString>& current);
const ModifierGroup* findGroup(const QList<ModifierGroup>& groups, const std::optional<QString>& id);

// The price field's start text ("2.50") and its reading: "," read as ".", trimmed; text that
// is not a finite number, and a negative one, read 0; the rest is rounded to the cent.
QString priceFieldText(double priceDelta);
double readPrice(const QString& text);
// The "Qté Max" choice for a stored quantity, held between 1 and 10.
int clampMaxQty(qint64 maxQty);
// "mod_" and the current time in microseconds since the epoch.
QString newOptionId();

// The group with `option` after its others; with the option of the same id replaced in its
// place (appended when none has it); without the options of that id.
ModifierGroup withOptionAdded(const ModifierGroup& group, const ProductModifier& option);
ModifierGroup withOptionReplaced(const ModifierGroup& group, const ProductModifier& option);
ModifierGroup withOptionRemoved(const ModifierGroup& group, const QString& optionId);

} // namespace OptionsManagerRules
