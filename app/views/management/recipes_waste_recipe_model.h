#pragma once

#include <QHash>
#include <QList>

#include "views/management/management_list_tab.h"
#include "views/management/recipes_waste_figures.h"

// The cards of the recipes list: one row per sheet (or per product in the "all" view), with
// the catalogue the ingredient names are looked up in.
class RecipesWasteRecipeModel : public ManagementCardListModel {
    Q_OBJECT

public:
    using ManagementCardListModel::ManagementCardListModel;

    void setRows(const QList<RecipesWaste::RecipeRow>& rows, const QHash<qint64, Product>& products);
    const RecipesWaste::RecipeRow& rowAt(int row) const { return _rows.at(row); }
    const QHash<qint64, Product>& products() const { return _products; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<RecipesWaste::RecipeRow> _rows;
    QHash<qint64, Product> _products;
};
