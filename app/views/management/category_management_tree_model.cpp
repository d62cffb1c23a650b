/*
 * Turns a flat list of categories into the ordered rows of a three-level tree and serves them to a
 * view as a plain list. The static functions work on the caller's list alone. setRows takes rows
 * such as rowsOf builds, and data then answers by row and role. The highlight is held as a
 * category id, not a row number, so it stays with its category when the rows are replaced.
 */
#include "views/management/category_management_tree_model.h"

#include <QSet>

namespace {

// Gathers the ids of all descendants of id, nearest or not. With 2 under 1 and 3 under 2, below(1)
// is {2, 3}. An id enters the frontier only when first found, and id itself is never added, so the
// loop ends even if parents form a circle.
QSet<qint64> below(const QList<PosCategory>& categories, qint64 id)
{
    QSet<qint64> found;
    QList<qint64> frontier{id};
    while (!frontier.isEmpty()) {
        const qint64 current = frontier.takeLast();
        for (const PosCategory& c : categories)
            if (c.parent_id.value_or(0) == current && c.id != id && !found.contains(c.id)) {
                found.insert(c.id);
                frontier.append(c.id);
            }
    }
    return found;
}

} // namespace

CategoryManagementTreeModel::CategoryManagementTreeModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

QList<CategoryManagementRow> CategoryManagementTreeModel::rowsOf(const QList<PosCategory>& categories, const ColourOf& colourOf)
{
    QList<CategoryManagementRow> rows;
    // Dereferencing parent_id relies on the isMain test before it: a category that is not main
    // holds a non-zero parent.
    auto childrenOf = [&](qint64 id) {
        QList<PosCategory> children;
        for (const PosCategory& c : categories)
            if (!isMain(c) && *c.parent_id == id)
                children.append(c);
        return children;
    };
    for (const PosCategory& main : categories) {
        if (!isMain(main))
            continue;
        rows.append({main, 0, colourOf(main)});
        for (const PosCategory& sub : childrenOf(main.id)) {
            rows.append({sub, 1, colourOf(sub)});
            // The descent stops here, so a category under a level 2 row gets no row.
            for (const PosCategory& leaf : childrenOf(sub.id))
                rows.append({leaf, 2, colourOf(leaf)});
        }
    }
    return rows;
}

QList<CategoryParentChoice> CategoryManagementTreeModel::parentChoices(const QList<PosCategory>& categories, qint64 editedId)
{
    QList<CategoryParentChoice> choices;
    choices.append({QStringLiteral("Niveau 1 : Catégorie Principale (Racine)"), std::nullopt, CategoryParentChoice::Kind::root});
    // A new category has no id above 0 and excludes nothing; without this test, id 0 would match
    // every main category as a child.
    const QSet<qint64> excluded = editedId > 0 ? below(categories, editedId) : QSet<qint64>();
    auto byId = [&](qint64 id) -> const PosCategory* {
        for (const PosCategory& c : categories)
            if (c.id == id)
                return &c;
        return nullptr;
    };
    for (const PosCategory& c : categories)
        if (isMain(c) && c.id != editedId && !excluded.contains(c.id))
            choices.append({QStringLiteral("Sous-catégorie de : ") + c.name, c.id, CategoryParentChoice::Kind::main});
    for (const PosCategory& c : categories) {
        if (isMain(c) || c.id == editedId || excluded.contains(c.id))
            continue;
        const PosCategory* parent = byId(*c.parent_id);
        // A parent that is itself not main puts c on the third level, where a child would not be
        // drawn.
        if (parent && !isMain(*parent))
            continue;
        choices.append({QStringLiteral("Sous-sous-catégorie : ") + (parent ? parent->name : QString()) + QStringLiteral(" > ") + c.name, c.id,
                        CategoryParentChoice::Kind::nested});
    }
    return choices;
}

void CategoryManagementTreeModel::setRows(const QList<CategoryManagementRow>& rows)
{
    beginResetModel();
    _rows = rows;
    endResetModel();
}

int CategoryManagementTreeModel::rowOf(qint64 id) const
{
    for (int i = 0; i < _rows.size(); ++i)
        if (_rows.at(i).category.id == id)
            return i;
    return -1;
}

void CategoryManagementTreeModel::setHighlighted(std::optional<qint64> id)
{
    // An unchanged id returns early, so views are not asked to repaint for nothing.
    if (id == _highlighted)
        return;
    // Either row may be -1, when nothing is highlighted or the id has no row, and is then skipped
    // below.
    const int before = _highlighted ? rowOf(*_highlighted) : -1;
    _highlighted = id;
    const int after = id ? rowOf(*id) : -1;
    for (int row : {before, after})
        if (row >= 0)
            emit dataChanged(index(row), index(row));
}

int CategoryManagementTreeModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: depth is told by LevelRole, and no row has children.
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant CategoryManagementTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size())
        return {};
    const CategoryManagementRow& row = _rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row.category.name;
    case LevelRole:
        return row.level;
    case ColourRole:
        return row.mark;
    case HighlightRole:
        return _highlighted && *_highlighted == row.category.id;
    case IdRole:
        return row.category.id;
    default:
        return {};
    }
}
