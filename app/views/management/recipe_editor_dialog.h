#pragma once

#include <optional>

#include <QHash>
#include <QList>

#include "models/product.h"
#include "models/product_recipe.h"
#include "views/widgets/pos_dialog_shell.h"

class PosDatabase;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class RecipeEditorRow;

// The technical sheet of one finished product: its yield, its raw-material lines and its notes,
// with the cost per produced unit and the gross margin shown while typing. A product has one
// sheet at most: choosing a product loads its sheet, and saving replaces it whole.
//
// Reads and writes go through the database synchronously on the UI thread, so the product
// shown and the sheet in the form always belong together.
class BomRecipeEditorDialog : public PosDialogShell {
    Q_OBJECT

public:
    BomRecipeEditorDialog(PosDatabase& database, const std::optional<ProductRecipe>& existingRecipe,
        const std::optional<Product>& initialProduct, const QList<Product>& products, QWidget* parent);
    ~BomRecipeEditorDialog() override;

    using PosDialogShell::show;
    // True after a save or a delete, false after "Annuler", none when closed otherwise.
    static std::optional<bool> show(PosDatabase& database, const std::optional<ProductRecipe>& existingRecipe,
        const std::optional<Product>& initialProduct, const QList<Product>& products, QWidget* parent);

    // The answer once closed (see show).
    std::optional<bool> answer() const { return _answer; }

    // Reading and driving, for tests.
    QList<RecipeEditorRow*> rows() const { return _rows; }
    bool hasLoadedRecipe() const { return _loaded.has_value(); }
    QString sellingPriceText() const;
    QString costText() const;
    QString marginText() const;
    void addIngredientRow();
    void selectProduct(qint64 productId);
    void saveRecipe();
    void deleteRecipe();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildBody();
    void buildFooter();
    void applyRecipe(const std::optional<ProductRecipe>& recipe);
    void removeRow(RecipeEditorRow* row);
    void renumberRows();
    void refreshPreview();
    void setSaving(bool saving);
    void finish(bool answer);
    void arrange();
    ProductRecipe previewRecipe() const;

    void resizeEvent(QResizeEvent* event) override;

    PosDatabase& _database;
    QList<Product> _products;
    QHash<qint64, Product> _productsById;
    std::optional<ProductRecipe> _loaded;
    std::optional<qint64> _selected;
    std::optional<bool> _answer;
    bool _saving = false;
    bool _compact = false;

    QWidget* _summary = nullptr;
    QLabel* _price = nullptr;
    QLabel* _cost = nullptr;
    QLabel* _margin = nullptr;
    QComboBox* _product = nullptr;
    QLineEdit* _yield = nullptr;
    QComboBox* _yieldUnit = nullptr;
    QLabel* _rowsTitle = nullptr;
    QVBoxLayout* _rowsColumn = nullptr;
    QList<RecipeEditorRow*> _rows;
    QPlainTextEdit* _notes = nullptr;
    QPushButton* _delete = nullptr;
    QPushButton* _cancel = nullptr;
    QPushButton* _save = nullptr;
};
