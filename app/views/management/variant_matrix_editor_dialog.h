#pragma once

#include <optional>

#include <QList>
#include <QSet>
#include <QStringList>

#include "models/product.h"
#include "views/widgets/pos_dialog_shell.h"

class ButtonProgressRing;
class DialogKeyboard;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class VariantMatrixEditorDelegate;
class VariantMatrixEditorModel;

// The size x colour editor of one product: the stored variants, the missing combinations of
// the chosen preset sizes and colours, and each row's barcode, forced price and stock. Nothing
// is written before the save, which deletes the removed variants and writes the rows in one
// batch (the product's stock becomes the sum of its variants'). UI thread only; the variants
// are read on a worker and applied only while the dialog is open.
class VariantMatrixEditorDialog : public PosDialogShell {
    Q_OBJECT

public:
    // Modal over `parent`. True after a save, false on "Annuler", none when closed otherwise.
    static std::optional<bool> show(QWidget* parent, const Product& product);
    using PosDialogShell::show;

    // `parent` must be below a root view (RootHolders::of).
    VariantMatrixEditorDialog(const Product& product, QWidget* parent);

    void toggleSize(const QString& size);
    void toggleColour(const QString& label);
    void generateMatrix();
    void removeRow(int index);
    void generateBarcode(int index);
    void saveVariants();
    // Opens the in-place editor of a row's barcode (0), price (1) or stock (2).
    QLineEdit* editField(int row, int field);

    // Reading, for tests.
    bool isLoading() const { return _loading; }
    bool isSaving() const { return _saving; }
    QStringList selectedSizes() const { return _sizes; }
    QStringList selectedColours() const { return _colours; }
    QList<qint64> idsToDelete() const { return _toDelete; }
    VariantMatrixEditorModel* model() const { return _model; }
    QListView* list() const { return _list; }

signals:
    // The stored variants were applied (or their read failed).
    void loaded();

protected:
    void done(int result) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildBody();
    QWidget* buildGenerator(QWidget* parent);
    QWidget* buildFooter();
    void load();
    void refreshChips();
    void refreshSummary();
    void refreshButtons();

    const Product _product;
    QStringList _sizes;
    QStringList _colours;
    QList<qint64> _toDelete;
    bool _loading = true;
    bool _saving = false;

    DialogKeyboard* _keyboard = nullptr;
    QStackedWidget* _pages = nullptr;
    QStackedWidget* _rowsPage = nullptr;
    QList<QPushButton*> _sizeChips;
    QList<QPushButton*> _colourChips;
    QLineEdit* _defaultStock = nullptr;
    QLabel* _count = nullptr;
    QLabel* _total = nullptr;
    QListView* _list = nullptr;
    QLabel* _empty = nullptr;
    VariantMatrixEditorModel* _model = nullptr;
    VariantMatrixEditorDelegate* _delegate = nullptr;
    QPushButton* _cancel = nullptr;
    QPushButton* _save = nullptr;
    ButtonProgressRing* _saveRing = nullptr;
};
