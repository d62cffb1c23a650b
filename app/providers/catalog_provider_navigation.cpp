// Category navigation of the product grid and the lists, counts and pictures derived from it.

#include "providers/catalog_provider.h"

#include <algorithm>

namespace {

// Tracks where the user stands in a three-level tree of categories and answers what can be shown
// there. The navigation methods write the selected names, which filter the grid, and the opened
// names, then call notify() once both sets agree. Choosing a level resets the deeper ones, so a
// selection cannot keep a child of another parent. The const getters derive child lists, counts,
// colours and pictures from _allCategories and _products, mostly asking the category record first
// and falling back to products or built-in tables. The search code compares the selection with its
// own copy of kAll, so the two texts must stay equal.
const QString kAll = QStringLiteral("Tous");
const QString kBuiltInPrefix = QStringLiteral("assets/images/products/");

bool equalsIgnoringCase(const QString& a, const QString& b)
{
    return a.toLower() == b.toLower();
}

bool equalsIgnoringCase(const std::optional<QString>& a, const QString& b)
{
    // A product without this level matches no name, not even an empty one.
    return a && equalsIgnoringCase(*a, b);
}

bool isTopLevel(const PosCategory& category)
{
    // A missing parent and a parent of 0 both mean the root, so childNames() is not the way to
    // list the top level.
    return !category.parent_id || *category.parent_id == 0;
}

// Trimmed, without empty names or repeats, sorted by character code.
QStringList cleanSorted(const QStringList& names)
{
    QStringList result;
    for (const QString& name : names) {
        const QString trimmed = name.trimmed();
        // The repeat check respects case: " Audio", "audio" and "Audio " give "Audio" and "audio",
        // in that order because 'A' (65) sorts before 'a' (97).
        if (!trimmed.isEmpty() && !result.contains(trimmed))
            result.append(trimmed);
    }
    std::sort(result.begin(), result.end(), [](const QString& a, const QString& b) { return a < b; });
    return result;
}

// Takes direct children only; grandchildren carry the id of their own parent and are left out.
QStringList childNames(const QList<PosCategory>& all, qint64 parentId)
{
    QStringList names;
    for (const PosCategory& category : all)
        if (category.parent_id && *category.parent_id == parentId)
            names.append(category.name);
    return cleanSorted(names);
}

std::optional<QString> recordPhoto(const PosCategory& category)
{
    const QString path = category.image_path.value_or(QString()).trimmed();
    // A path under the built-in folder is not a photo of the category's own, so it counts as none,
    // like a blank one.
    if (path.isEmpty() || path.startsWith(kBuiltInPrefix))
        return std::nullopt;
    return path;
}

// The table keys are lower case because the name is trimmed and lowered before the lookup: " Audio
// " finds "audio" and gives "assets/images/products/tws_earbuds.jpg". A new key containing
// capitals would not be found.
std::optional<QString> builtInPicture(const QString& name, bool subcategory)
{
    static const QHash<QString, QString> categories{
        {QStringLiteral("smartphones"), QStringLiteral("iphone15.jpg")},
        {QStringLiteral("tablettes & pc"), QStringLiteral("ipad_air_m2.jpg")},
        {QStringLiteral("accessoires"), QStringLiteral("charger_25w.jpg")},
        {QStringLiteral("audio"), QStringLiteral("tws_earbuds.jpg")},
        {QStringLiteral("montres & objets"), QStringLiteral("apple_watch_s9.jpg")},
        {QStringLiteral("services & sav"), QStringLiteral("screen_repair.jpg")},
    };
    static const QHash<QString, QString> subcategories{
        {QStringLiteral("samsung galaxy"), QStringLiteral("samsung_s24.jpg")},
        {QStringLiteral("ordinateurs portables"), QStringLiteral("macbook_air_m3.jpg")},
        {QStringLiteral("enceintes bluetooth"), QStringLiteral("jbl_flip6.jpg")},
        {QStringLiteral("bracelets connectés"), QStringLiteral("smart_band_8.jpg")},
    };
    const QHash<QString, QString>& table = subcategory ? subcategories : categories;
    const auto found = table.constFind(name.trimmed().toLower());
    if (found == table.cend())
        return std::nullopt;
    return kBuiltInPrefix + *found;
}

// FNV-1a over the UTF-16 code units: the same colour for a name on every run and station.
quint32 fnv1a(const QString& text)
{
    quint32 hash = 2166136261u;
    for (const QChar c : text) {
        hash ^= c.unicode();
        // The product wraps modulo 2^32, which unsigned arithmetic defines and the hash relies on;
        // a signed or wider type would change the colours.
        hash *= 16777619u;
    }
    return hash;
}

} // namespace

// Selecting kAll leaves no category opened, whereas openCategory() opens whatever name it is
// given.
void CatalogProvider::selectCategory(const QString& name)
{
    _selectedCategory = name;
    _selectedSubcategory = kAll;
    _selectedSubsubcategory = kAll;
    _openedCategory = name == kAll ? std::nullopt : std::optional<QString>(name);
    _openedSubcategory.reset();
    _openedSubsubcategory.reset();
    // Notify last: a listener that reads the state at once must not see the new category with the
    // old subcategory.
    notify();
}

void CatalogProvider::openCategory(const QString& name)
{
    _selectedCategory = name;
    _selectedSubcategory = kAll;
    _selectedSubsubcategory = kAll;
    _openedCategory = name;
    _openedSubcategory.reset();
    _openedSubsubcategory.reset();
    notify();
}

// Leaves the category levels untouched, so the category has to be chosen first; selectCategory()
// afterwards would reset this choice.
void CatalogProvider::selectSubcategory(const QString& name)
{
    _selectedSubcategory = name;
    _selectedSubsubcategory = kAll;
    _openedSubcategory = name == kAll ? std::nullopt : std::optional<QString>(name);
    _openedSubsubcategory.reset();
    notify();
}

void CatalogProvider::openSubcategory(const QString& name)
{
    _selectedSubcategory = name;
    _selectedSubsubcategory = kAll;
    _openedSubcategory = name;
    _openedSubsubcategory.reset();
    notify();
}

// The deepest level has nothing below it to reset; both parents stay as they were.
void CatalogProvider::openSubsubcategory(const QString& name)
{
    _selectedSubsubcategory = name;
    _openedSubsubcategory = name;
    notify();
}

void CatalogProvider::backToCategories()
{
    _selectedCategory = _selectedSubcategory = _selectedSubsubcategory = kAll;
    _openedCategory.reset();
    _openedSubcategory.reset();
    _openedSubsubcategory.reset();
    notify();
}

// Goes up to the open category: _selectedCategory and _openedCategory are kept and only the two
// deeper levels are cleared.
void CatalogProvider::backToCategory()
{
    _selectedSubcategory = _selectedSubsubcategory = kAll;
    _openedSubcategory.reset();
    _openedSubsubcategory.reset();
    notify();
}

void CatalogProvider::backToSubcategory()
{
    _selectedSubsubcategory = kAll;
    _openedSubsubcategory.reset();
    notify();
}

QStringList CatalogProvider::categoriesWithoutAll() const
{
    QStringList result = _categories;
    // Works on a copy, so _categories keeps its kAll entry.
    result.removeAll(kAll);
    return result;
}

int CatalogProvider::getProductCountForCategory(const QString& category) const
{
    // kAll is a choice of the interface and not a category name to match, so it counts the whole
    // catalogue. The two deeper counts give it no such meaning.
    if (category == kAll)
        return int(_products.size());
    return int(std::count_if(_products.cbegin(), _products.cend(),
                             [&](const Product& p) { return equalsIgnoringCase(p.category, category); }));
}

int CatalogProvider::getProductCountForSubcategory(const QString& category, const QString& subcategory) const
{
    return int(std::count_if(_products.cbegin(), _products.cend(), [&](const Product& p) {
        return equalsIgnoringCase(p.category, category) && equalsIgnoringCase(p.subcategory, subcategory);
    }));
}

int CatalogProvider::getProductCountForSubsubcategory(const QString& category, const QString& subcategory,
                                                      const QString& subsubcategory) const
{
    return int(std::count_if(_products.cbegin(), _products.cend(), [&](const Product& p) {
        return equalsIgnoringCase(p.category, category) && equalsIgnoringCase(p.subcategory, subcategory)
            && equalsIgnoringCase(p.subsubcategory, subsubcategory);
    }));
}

// Children in the category records win over the names found on products. The product names are
// used when no top-level record matches or when the matching one has no children.
QStringList CatalogProvider::getSubcategoriesForCategory(const QString& category) const
{
    for (const PosCategory& record : _allCategories) {
        if (isTopLevel(record) && equalsIgnoringCase(record.name, category)) {
            const QStringList children = childNames(_allCategories, record.id);
            if (!children.isEmpty())
                return children;
            // Only the first matching record is asked; without children it leads to the product
            // names below.
            break;
        }
    }
    QStringList names;
    for (const Product& p : _products)
        if (equalsIgnoringCase(p.category, category) && p.subcategory)
            names.append(*p.subcategory);
    return cleanSorted(names);
}

// Same two steps one level down: the children of a record that is not top level, else the names
// carried by products filed under both given levels.
QStringList CatalogProvider::getSubsubcategoriesForSubcategory(const QString& category, const QString& subcategory) const
{
    for (const PosCategory& record : _allCategories) {
        if (!isTopLevel(record) && equalsIgnoringCase(record.name, subcategory)) {
            const QStringList children = childNames(_allCategories, record.id);
            if (!children.isEmpty())
                return children;
            break;
        }
    }
    QStringList names;
    for (const Product& p : _products)
        if (equalsIgnoringCase(p.category, category) && equalsIgnoringCase(p.subcategory, subcategory) && p.subsubcategory)
            names.append(*p.subsubcategory);
    return cleanSorted(names);
}

// The colour set on the record comes first; otherwise the name's hash picks one of ten. An empty
// name without a record keeps the hash start value 2166136261, and 2166136261 % 10 = 1 gives
// 0xFF10B981. Reordering or resizing the palette recolours the categories that depend on it.
QColor CatalogProvider::getCategoryColor(const QString& name) const
{
    for (const PosCategory& record : _allCategories) {
        if (equalsIgnoringCase(record.name, name)) {
            if (const std::optional<QColor> color = record.color())
                return *color;
            break;
        }
    }
    static const QRgb palette[10] = {0xFF2563EB, 0xFF10B981, 0xFF8B5CF6, 0xFFF59E0B, 0xFFEC4899,
                                     0xFF06B6D4, 0xFFF97316, 0xFF14B8A6, 0xFF6366F1, 0xFFE11D48};
    return QColor::fromRgba(palette[fnv1a(name) % 10]);
}

std::optional<QString> CatalogProvider::getCategoryPhoto(const QString& name) const
{
    for (const PosCategory& record : _allCategories)
        if (equalsIgnoringCase(record.name, name))
            return recordPhoto(record);
    return builtInPicture(name, false);
}

// Tries the subcategory's record, then its built-in picture, then the parent's picture. As with
// categories, a record without a photo ends the search with no picture.
std::optional<QString> CatalogProvider::getSubcategoryPhoto(const QString& category, const QString& subcategory) const
{
    for (const PosCategory& record : _allCategories)
        if (equalsIgnoringCase(record.name, subcategory))
            return recordPhoto(record);
    if (std::optional<QString> picture = builtInPicture(subcategory, true))
        return picture;
    return getCategoryPhoto(category);
}
