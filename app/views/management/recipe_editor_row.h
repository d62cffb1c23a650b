#pragma once

#include <QFrame>
#include <QHash>
#include <QList>

#include "models/product.h"
#include "views/management/recipe_editor_draft.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// One ingredient row of the recipe editor: the raw material, its quantity and unit, the forced
// cost and the row's own cost. It holds what is typed; the editor owns the list of rows.
class RecipeEditorRow : public QFrame {
    Q_OBJECT

public:
    RecipeEditorRow(const RecipeEditorDraft::Ingredient& ingredient, const QList<Product>& products, QWidget* parent);

    RecipeEditorDraft::Ingredient ingredient() const;
    // Names its fields after its place in the list ("bom_ing_qty_2").
    void setIndex(int index);
    void setRemovable(bool removable);
    void setCompact(bool compact);
    // The row's cost and the forced cost's hint, from what it holds now.
    void refresh(const QHash<qint64, Product>& products);

    QComboBox* productBox() const { return _product; }
    QLineEdit* qtyField() const { return _qty; }
    QComboBox* unitBox() const { return _unit; }
    QLineEdit* costField() const { return _cost; }
    QPushButton* removeButton() const { return _remove; }
    QString lineCostText() const;

signals:
    void changed();
    void removeRequested(RecipeEditorRow* row);

private:
    void arrange();

    QString _id;
    bool _compact = false;
    QGridLayout* _grid = nullptr;
    QWidget* _productBlock = nullptr;
    QWidget* _qtyBlock = nullptr;
    QWidget* _unitBlock = nullptr;
    QWidget* _costBlock = nullptr;
    QComboBox* _product = nullptr;
    QLineEdit* _qty = nullptr;
    QComboBox* _unit = nullptr;
    QLineEdit* _cost = nullptr;
    QPushButton* _remove = nullptr;
    QLabel* _lineCost = nullptr;
};
