#pragma once

#include <optional>

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>

#include "models/product.h"
#include "models/product_recipe.h"
#include "models/waste_log.h"

class QWidget;

// The figures and texts the recipes and waste screens share: number reading, the margin
// bands, the waste reasons and the rows of the recipes list.
namespace RecipesWaste {

// Trimmed, a comma read as a point; `fallback` when the text is no finite number.
double parseDecimal(const QString& text, double fallback);
// One decimal with a point, then " %" ("42.5 %").
QString percentText(double value);
// Two decimals with a point, for an amount put back into a field ("20.00").
QString fieldAmount(double value);

// 60 and above green, 35 to below 60 orange, below (or not a number) red.
QColor marginColour(const QWidget* theme, double margin);
// (price - cost) / price x 100, 0 when the price is not above 0.
double marginOf(double price, double cost);

// The five declared-loss reasons, in the order the screens offer them.
struct Reason {
    QString code;
    QString label;
    QString icon;
};
const QList<Reason>& reasons();
// Any code outside the five is drawn as "autre".
Reason reasonOf(const QString& code);
QColor reasonColour(const QWidget* theme, const QString& code);
// The code compared trimmed and lower-cased.
QString normalizedReason(const QString& code);

// The product name of a declared loss: its own label, else the catalogue's, else "Article #id".
QString wasteProductName(const WasteLog& log, const QHash<qint64, Product>& products);

// One card of the recipes list: a sheet without its product, or a product without its sheet.
struct RecipeRow {
    std::optional<Product> product;
    std::optional<ProductRecipe> recipe;

    QString title() const;
    double price() const;
    double cost() const;
    double margin() const { return marginOf(price(), cost()); }
};

enum class RecipeFilter { recipes, all };
QList<RecipeRow> recipeRows(const QList<Product>& products, const QList<ProductRecipe>& recipes, RecipeFilter filter,
    const QString& search);

struct RecipeSummary {
    int count = 0;
    double averageCost = 0;
    std::optional<double> averageMargin; // none when no sheet has a priced product
};
RecipeSummary summaryOf(const QList<ProductRecipe>& recipes, const QHash<qint64, Product>& products);

// The name of an ingredient line: its own label, else the catalogue's, else "Ingrédient #id".
QString ingredientName(const RecipeIngredient& line, const QHash<qint64, Product>& products);

QHash<qint64, Product> byId(const QList<Product>& products);

} // namespace RecipesWaste
