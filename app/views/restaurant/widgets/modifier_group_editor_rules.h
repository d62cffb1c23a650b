#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "models/product.h"
#include "models/restaurant/modifier_group.h"

// What the modifier group editor decides, apart from its widgets: the scope it opens on, the
// coupled choice rules, the group a save produces and the one-line summary of a scope.
namespace ModifierGroupEditorRules {

enum class ScopeTab { all, categories, articles };

struct Scope {
    ScopeTab tab = ScopeTab::all;
    QStringList categories;     // in the order they were chosen
    QList<qint64> productIds;   // in the order they were chosen, no repeats
    bool required = false;
    qint64 minimum = 0;
    qint64 maximum = 1;
};

// A stored category filter as names: split on "," ";" "|", trimmed, blanks and repeats dropped.
QStringList splitCategoryFilter(const std::optional<QString>& filter);
// The group's scope as the editor opens it (a new group when none).
Scope initialScope(const std::optional<ModifierGroup>& existing);
// The given names, the products' categories and the chosen ones: trimmed, no blanks, no exact
// repeats, in lower-case code order.
QStringList categoryOptions(const QStringList& given, const QList<Product>& products, const QStringList& chosen);
// By lower-case label, in code order.
QList<Product> sortedByLabel(QList<Product> products);

// The coupled rules of the required switch and the two selectors.
void setRequired(Scope& scope, bool on);
void chooseMinimum(Scope& scope, qint64 value);
void chooseMaximum(Scope& scope, qint64 value);
// A tap on a tab: "Tous les articles" forgets both selections.
void openTab(Scope& scope, ScopeTab tab);
void toggleCategory(Scope& scope, const QString& name);
void toggleProduct(Scope& scope, qint64 id);

// The products the article list shows: of the chosen category ("Toutes" for all) and holding
// the search in their label, ref, category or barcode; the chosen ones first, then by label.
inline const QString kAllCategories = QStringLiteral("Toutes");
QList<Product> filteredArticles(const QList<Product>& sorted, const Scope& scope, const QString& categoryChoice,
                                const QString& search);

// The message a save is refused with, empty when it may close.
QString saveRefusal(const QString& name, const Scope& scope);
// The group a save would produce now; a new group's id is "grp_" and `nowMicros`.
ModifierGroup previewGroup(const QString& name, const Scope& scope, const std::optional<ModifierGroup>& existing, qint64 nowMicros);
// "Tous les articles (Global)", or the categories and up to two article names.
QString describeScope(const ModifierGroup& group, const QHash<qint64, Product>& productsById);

} // namespace ModifierGroupEditorRules
