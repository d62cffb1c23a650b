#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "models/product.h"
#include "views/management/product_form_dialog.h"

// The form in which a manager creates one catalogue article: identity, category path, price
// and VAT, cost and margin, stock at creation, warehouse and supplier, kitchen routing in a
// hospitality trade, tracking flags, pack data and picture. It writes through the catalogue
// holder, which stores the article, records its initial stock and queues it for the ERP.
//
// UI thread only. The choice lists are read on a worker; an answer that comes after the
// dialog closed goes nowhere.
class CreateProductDialog : public ProductFormDialog {
    Q_OBJECT

public:
    // Shows the form modally over `parent`; `initialBarcode` (the code just scanned at the
    // till, trimmed) fills the barcode field. True when an article was saved; false when the
    // form was closed without one (or `parent` is below no root view with a catalogue).
    static bool open(QWidget* parent, const QString& initialBarcode = QString());

    // `parent` must be below a root view (RootHolders::of).
    CreateProductDialog(const QString& initialBarcode, QWidget* parent);

    // Reading, for tests.
    ProductFormRules::ProductDraft draft() const override;
    std::optional<Product> savedProduct() const { return _saved; }
    QList<Supplier> suppliers() const { return _suppliers; }
    QList<DolibarrWarehouse> warehouses() const { return _warehouses; }

    // Validates and writes; closes with true on success.
    void saveProduct() override;

private:
    QWidget* buildBody();
    QWidget* buildStockRow(QWidget* parent);
    QWidget* buildFooter();

    void applyChoices(const ProductFormChoices& choices) override;
    void generateEan13() override;
    void stepInitialStock(int step);
    void refreshPricing() override;
    void refreshOptionGroups() override;
    void refreshStock() override;
    void foldMore(bool narrow) override;
    void refreshSaveButton();

    std::optional<Product> _saved;

    QBoxLayout* _stockRow = nullptr;
    QWidget* _stepper = nullptr;
    QLineEdit* _initialStock = nullptr;
};
