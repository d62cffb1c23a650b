#pragma once

#include <optional>

#include "views/management/stock_dialog_base.h"

class QCheckBox;

// Moves a quantity of one product from one warehouse to another. The transfer itself (both
// warehouses' stock, the two "transfert" movements, the ERP legs or their queued copies) is the
// ERP service's, in one local write; the dialog validates, waits for it, reloads the catalogue
// and may print the voucher. The source's stock is not checked: it may go below zero.
// Closes accepted once the transfer is recorded; the opener checks the stock permission first.
class StockTransferDialog : public StockDialogBase {
    Q_OBJECT

public:
    StockTransferDialog(const std::optional<Product>& product, QWidget* parent, std::optional<qint64> sourceWarehouseId = std::nullopt,
                        std::optional<qint64> destinationWarehouseId = std::nullopt);
    ~StockTransferDialog() override;

    // Opens the dialog over `parent`'s window; modal. True when a transfer was recorded.
    static bool ask(QWidget* parent, const std::optional<Product>& product = std::nullopt,
                    std::optional<qint64> sourceWarehouseId = std::nullopt, std::optional<qint64> destinationWarehouseId = std::nullopt);

    void submit() override;
    // "+ Dépôt": the warehouses dialog over this one, then the lists read again.
    void manageWarehouses();

    qint64 sourceWarehouseId() const { return _sourceId; }
    qint64 destinationWarehouseId() const { return _destinationId; }
    QComboBox* sourceList() const { return _sourceList; }
    QComboBox* destinationList() const { return _destinationList; }
    QLineEdit* reasonField() const { return _reason; }
    QCheckBox* voucherBox() const { return _voucher; }
    // The error shown in the dialog, empty when none.
    QString errorText() const;

signals:
    // The transfer ended (recorded or failed) while the dialog was shown.
    void transferEnded();

protected:
    QList<Product> offeredProducts() const override;
    QString cardDetails(const Product& product) const override;
    QColor cardDetailsColour() const override;
    void refreshPreview() override;
    void applyLists(const Lists& lists) override;
    void onProductPicked(const Product& product) override;
    QList<QLineEdit*> keyboardFields() const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildWarehouses(QWidget* parent);
    void fillList(QComboBox* list, qint64 shownId);
    DolibarrWarehouse recordOf(qint64 id) const;
    void refitLater();
    void finish(double quantity, bool synced);
    void failTransfer(const QString& error);

    std::optional<qint64> _sourceInput;
    std::optional<qint64> _destinationInput;
    qint64 _sourceId = 1;
    qint64 _destinationId = 1;
    QComboBox* _sourceList = nullptr;
    QComboBox* _destinationList = nullptr;
    QLabel* _arrow = nullptr;
    QLineEdit* _reason = nullptr;
    QCheckBox* _voucher = nullptr;
    QLabel* _error = nullptr;
};
