#pragma once

#include <optional>

#include <QColor>
#include <QList>
#include <QString>

#include "models/pos_category.h"
#include "models/product.h"
#include "views/management/management_list_tab.h"

// One row of the category tree as the tab lists it: a top-level category ("rayon"), one of
// its sub-categories, or a sub-category of those. Rows of one rayon follow one another, the
// rayon first, so that they read as one card.
struct CategoryTreeRow {
    enum class Level { top = 1, sub = 2, leaf = 3 };
    Level level = Level::top;
    PosCategory category;
    QColor colour;        // the category's own colour, else the one it inherits
    int productCount = 0; // rayons by `category`, level 2 by `subcategory`; 0 for level 3
    int childCount = 0;   // the rayon's level-2 categories
    bool lastOfCard = true;
};

// The tree's rules, over the window's loaded lists, computed again at every redraw.
namespace CategoryTree {

bool isTopLevel(const PosCategory& category);
// The rayons that pass the filter (lower-cased, trimmed): by their name or the name of one
// of their level-2 categories, in list order.
QList<PosCategory> shownTopLevels(const QList<PosCategory>& categories, const QString& filter);
int subCategoryCount(const QList<PosCategory>& categories);
// Products filed under a named category (their `category` text, any case), and under a named
// sub-category (their `subcategory`, whatever their category).
int productCountForCategory(const QList<Product>& products, const QString& name);
int productCountForSubcategory(const QList<Product>& products, const QString& name);
// Products with a category of their own (neither empty nor the all-categories "Tous").
int linkedProductCount(const QList<Product>& products);
int directChildCount(const QList<PosCategory>& categories, qint64 id);
// The category's colour, else `inherited`.
QColor colourOf(const PosCategory& category, const QColor& inherited);
// The rows of the shown rayons with their levels below; `fallback` colours a rayon without one.
QList<CategoryTreeRow> rowsOf(const QList<PosCategory>& categories, const QList<Product>& products, const QString& filter,
                              const QColor& fallback);

} // namespace CategoryTree

// The rows of the categories tab. A reload keeps unchanged rows, so that only what changed
// is repainted and the list keeps its place.
class CategoriesTabModel : public ManagementCardListModel {
    Q_OBJECT

public:
    explicit CategoriesTabModel(QObject* parent = nullptr);

    void setRows(const QList<CategoryTreeRow>& rows);
    CategoryTreeRow rowAt(int row) const { return _rows.value(row); }
    // The category the editor shows is highlighted.
    void setHighlighted(std::optional<qint64> id);
    bool isHighlighted(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<CategoryTreeRow> _rows;
    std::optional<qint64> _highlighted;
};
