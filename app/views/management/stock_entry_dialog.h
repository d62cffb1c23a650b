#pragma once

#include <optional>

#include "views/management/stock_dialog_base.h"

class QCheckBox;

// A goods receipt: a quantity of one product arriving in a warehouse, with a new unit cost, a
// supplier and a reason or delivery-note number when given. It records through the catalogue
// holder (movement "reception", stock raised, cost and supplier followed, ERP queued) and
// closes accepted; the opener checks the stock permission first and reloads after true.
class StockEntryDialog : public StockDialogBase {
    Q_OBJECT

public:
    explicit StockEntryDialog(const std::optional<Product>& product, QWidget* parent);
    ~StockEntryDialog() override;

    // Opens the dialog over `parent`'s window, for `product` or none; modal. True when the
    // entry was recorded.
    static bool ask(QWidget* parent, const std::optional<Product>& product = std::nullopt);

    void submit() override;
    void openCreateSupplier();

    std::optional<qint64> selectedSupplierId() const { return _supplierId; }
    std::optional<QString> selectedSupplierName() const { return _supplierName; }
    QList<Supplier> suppliers() const { return _suppliers; }
    QLineEdit* unitCostField() const { return _unitCost; }
    QLineEdit* reasonField() const { return _reason; }
    QComboBox* supplierList() const { return _supplierList; }

protected:
    QList<Product> offeredProducts() const override;
    QString cardDetails(const Product& product) const override;
    QColor cardDetailsColour() const override;
    void refreshPreview() override;
    void applyLists(const Lists& lists) override;
    void onProductPicked(const Product& product) override;
    QList<QLineEdit*> keyboardFields() const override;

private:
    QWidget* buildCost(QWidget* parent);
    QWidget* buildSupplier(QWidget* parent);
    void fillSupplierList();

    QList<Supplier> _suppliers;
    std::optional<qint64> _supplierId;
    std::optional<QString> _supplierName;
    QLineEdit* _unitCost = nullptr;
    // The cost as shown for the picked article: left as it is, the stored cost is kept.
    QString _shownCost;
    QLineEdit* _reason = nullptr;
    QComboBox* _supplierList = nullptr;
    QCheckBox* _printLabels = nullptr;
};
