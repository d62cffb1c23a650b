#pragma once

#include <functional>
#include <optional>

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QString>

#include "models/pos_category.h"

// One line of the category tree: a main category (level 0), a sub-category (1) or a
// sub-sub-category (2), with the colour of its mark.
struct CategoryManagementRow {
    PosCategory category;
    int level = 0;
    QColor mark;
};

// One entry of the parent list of the category form.
struct CategoryParentChoice {
    enum class Kind { root, main, nested };
    QString label;
    std::optional<qint64> id;
    Kind kind = Kind::root;
};

// The catalogue's categories as a three-level tree, in the holder's order; a category whose
// parent is not in the list is drawn nowhere. The model owns copies of the records only.
class CategoryManagementTreeModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { LevelRole = Qt::UserRole + 1, ColourRole, HighlightRole, IdRole };

    using ColourOf = std::function<QColor(const PosCategory&)>;

    explicit CategoryManagementTreeModel(QObject* parent = nullptr);

    static bool isMain(const PosCategory& category) { return category.parent_id.value_or(0) == 0; }
    static QList<CategoryManagementRow> rowsOf(const QList<PosCategory>& categories, const ColourOf& colourOf);
    // "Niveau 1 …" first, then the main categories, then the sub-categories. The edited
    // category, the categories below it and those of the third level are not offered: any of
    // them as parent would take the category out of the drawn tree.
    static QList<CategoryParentChoice> parentChoices(const QList<PosCategory>& categories, qint64 editedId);

    void setRows(const QList<CategoryManagementRow>& rows);
    void setHighlighted(std::optional<qint64> id);
    CategoryManagementRow rowAt(int row) const { return _rows.value(row); }
    int rowOf(qint64 id) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<CategoryManagementRow> _rows;
    std::optional<qint64> _highlighted;
};
