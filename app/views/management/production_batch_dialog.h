#pragma once

#include <optional>

#include <QHash>
#include <QList>

#include "models/batch_production.h"
#include "models/product.h"
#include "models/product_recipe.h"
#include "views/management/bakery_dialog.h"
#include "views/management/production_batch_preview.h"

class PosDatabase;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// Records one batch of a finished product: the product and the quantity made, with a preview of
// what its recipe takes from the ingredient stocks. The store raises the product's stock, lowers
// the ingredients' and keeps the batch in one transaction; the dialog then closes accepted with
// the stored batch.
class ProductionBatchDialog : public BakeryDialog {
    Q_OBJECT

public:
    struct Input {
        QList<Product> products;
        QHash<qint64, Product> productsById;
        QHash<qint64, ProductRecipe> recipesByProductId;
        QString operatorName;
        qint64 warehouseId = 1;
    };

    ProductionBatchDialog(Input input, PosDatabase& database, QWidget* parent);

    const std::optional<BatchProduction>& recorded() const { return _recorded; }
    // Products with a recipe first, then by label.
    const QList<Product>& sortedProducts() const { return _sorted; }
    std::optional<qint64> selectedProductId() const { return _selectedId; }
    void selectProduct(qint64 productId);
    ProductionBatchPreview preview() const;
    QString yieldUnit() const;
    QLineEdit* quantityField() const { return _qty; }
    QLineEdit* notesField() const { return _notes; }
    QComboBox* productDropdown() const { return _dropdown; }

protected:
    QList<QLineEdit*> fields() const override;
    void lockControls(bool locked) override;
    void confirm() override;

private:
    void buildBody();
    std::optional<ProductRecipe> selectedRecipe() const;
    void refresh();
    void refreshPreview();

    Input _input;
    PosDatabase& _database;
    QList<Product> _sorted;
    std::optional<qint64> _selectedId;
    std::optional<BatchProduction> _recorded;

    QComboBox* _dropdown = nullptr;
    QLabel* _stockChip = nullptr;
    QLabel* _recipeChip = nullptr;
    QLabel* _qtyCaption = nullptr;
    QLineEdit* _qty = nullptr;
    QLabel* _qtyUnit = nullptr;
    QList<QPushButton*> _quick;
    QWidget* _previewBox = nullptr;
    QVBoxLayout* _previewRows = nullptr;
    QLabel* _noRecipe = nullptr;
    QLineEdit* _notes = nullptr;
};
