/*
 * Turns the flat lists of categories and products into the ordered rows of a three-level tree, and
 * serves them as a flat list model. The CategoryTree functions keep no state: rowsOf() filters the
 * rayons, walks down through childrenOf() and attaches counts and colours. The result goes to
 * setRows(), which replaces only what differs. The highlight is kept apart from the rows, by
 * category id, so it survives a reload that moves the category.
 */
#include "views/management/categories_tab_model.h"

#include <algorithm>

namespace {

// Tells whether a row kept by a reload needs repainting. The id is left out because setRows()
// pairs rows by id and level first. Any further field that paint() comes to use has to be compared
// here, or a change to it alone goes unnoticed.
bool sameRow(const CategoryTreeRow& a, const CategoryTreeRow& b)
{
    const PosCategory& x = a.category;
    const PosCategory& y = b.category;
    return a.level == b.level && a.colour == b.colour && a.productCount == b.productCount && a.childCount == b.childCount
        && a.lastOfCard == b.lastOfCard && x.name == y.name && x.image_path == y.image_path && x.dolibarr_id == y.dolibarr_id
        && x.color_hex == y.color_hex && x.parent_id == y.parent_id && x.display_order == y.display_order;
}

QList<PosCategory> childrenOf(const QList<PosCategory>& categories, qint64 id)
{
    QList<PosCategory> children;
    // The test on id keeps rayons stored with parent 0 from passing as children of a category
    // whose id is 0.
    for (const PosCategory& category : categories)
        if (category.parent_id == id && id > 0)
            children.append(category);
    return children;
}

} // namespace

namespace CategoryTree {

// A missing parent and a parent of 0 both mean a rayon.
bool isTopLevel(const PosCategory& category)
{
    return category.parent_id.value_or(0) == 0;
}

// The filter " VIN " becomes "vin" and lets "Boissons" through if it has a child "Vins rouges". A
// match on level 3 alone does not count. The filter picks whole rayons: rowsOf() then lists all
// their children.
QList<PosCategory> shownTopLevels(const QList<PosCategory>& categories, const QString& filter)
{
    const QString needle = filter.toLower().trimmed();
    QList<PosCategory> shown;
    for (const PosCategory& top : categories) {
        if (!isTopLevel(top))
            continue;
        bool passes = needle.isEmpty() || top.name.toLower().contains(needle);
        for (const PosCategory& child : childrenOf(categories, top.id))
            passes = passes || child.name.toLower().contains(needle);
        if (passes)
            shown.append(top);
    }
    return shown;
}

// Counts level 2 and level 3 together, that is, whatever has a parent.
int subCategoryCount(const QList<PosCategory>& categories)
{
    return int(std::count_if(categories.cbegin(), categories.cend(), [](const PosCategory& c) { return !isTopLevel(c); }));
}

int productCountForCategory(const QList<Product>& products, const QString& name)
{
    // Without this, a nameless category would collect all the products that have no category.
    if (name.isEmpty())
        return 0;
    const QString lower = name.toLower();
    return int(std::count_if(products.cbegin(), products.cend(), [&](const Product& p) { return p.category.toLower() == lower; }));
}

// The link is the text alone, so two sub-categories of the same name under different rayons show
// the same count.
int productCountForSubcategory(const QList<Product>& products, const QString& name)
{
    if (name.isEmpty())
        return 0;
    const QString lower = name.toLower();
    return int(std::count_if(products.cbegin(), products.cend(),
                             [&](const Product& p) { return p.subcategory && p.subcategory->toLower() == lower; }));
}

// Looks only at the product's own text; whether a category of that name exists is not checked.
int linkedProductCount(const QList<Product>& products)
{
    return int(std::count_if(products.cbegin(), products.cend(),
                             [](const Product& p) { return !p.category.isEmpty() && p.category != QStringLiteral("Tous"); }));
}

int directChildCount(const QList<PosCategory>& categories, qint64 id)
{
    return int(childrenOf(categories, id).size());
}

QColor colourOf(const PosCategory& category, const QColor& inherited)
{
    return category.color().value_or(inherited);
}

QList<CategoryTreeRow> rowsOf(const QList<PosCategory>& categories, const QList<Product>& products, const QString& filter,
                              const QColor& fallback)
{
    QList<CategoryTreeRow> rows;
    for (const PosCategory& top : shownTopLevels(categories, filter)) {
        const QList<PosCategory> subs = childrenOf(categories, top.id);
        CategoryTreeRow head;
        head.level = CategoryTreeRow::Level::top;
        head.category = top;
        head.colour = colourOf(top, fallback);
        head.productCount = productCountForCategory(products, top.name);
        head.childCount = int(subs.size());
        rows.append(head);
        for (const PosCategory& sub : subs) {
            CategoryTreeRow second;
            second.level = CategoryTreeRow::Level::sub;
            second.category = sub;
            second.colour = colourOf(sub, head.colour);
            second.productCount = productCountForSubcategory(products, sub.name);
            rows.append(second);
            // The walk stops at level 3, and a category whose parent is not in the list gets no
            // row. Leaves take the colour already settled for their parent.
            for (const PosCategory& leaf : childrenOf(categories, sub.id)) {
                CategoryTreeRow third;
                third.level = CategoryTreeRow::Level::leaf;
                third.category = leaf;
                third.colour = second.colour;
                rows.append(third);
            }
        }
    }
    // Needs the finished list, since a card ends where the next row is a rayon or there is none.
    // Levels 1, 2, 3, 1 give false, false, true, true.
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i].lastOfCard = i + 1 == rows.size() || rows.at(i + 1).level == CategoryTreeRow::Level::top;
    return rows;
}

} // namespace CategoryTree

CategoriesTabModel::CategoriesTabModel(QObject* parent)
    : ManagementCardListModel(parent)
{
}

void CategoriesTabModel::setRows(const QList<CategoryTreeRow>& rows)
{
    replaceRows(
        _rows, rows, [](const CategoryTreeRow& a, const CategoryTreeRow& b) { return a.category.id == b.category.id && a.level == b.level; },
        sameRow);
}

// The new id is stored before the signals go out, because a repaint asks isHighlighted(). Both the
// row losing the highlight and the one gaining it are announced; an empty optional matches no row.
void CategoriesTabModel::setHighlighted(std::optional<qint64> id)
{
    if (id == _highlighted)
        return;
    const std::optional<qint64> before = _highlighted;
    _highlighted = id;
    for (qsizetype i = 0; i < _rows.size(); ++i) {
        const qint64 rowId = _rows.at(i).category.id;
        if (rowId == before || rowId == id)
            emit dataChanged(index(int(i)), index(int(i)));
    }
}

bool CategoriesTabModel::isHighlighted(int row) const
{
    return _highlighted && row >= 0 && row < _rows.size() && _rows.at(row).category.id == *_highlighted;
}

// The tree is flattened, so no row has children for Qt; the levels exist only inside
// CategoryTreeRow.
int CategoriesTabModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant CategoriesTabModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size())
        return {};
    // Only the name goes through roles, for display and for screen readers. The delegate takes the
    // rest from rowAt().
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return _rows.at(index.row()).category.name;
    return {};
}
