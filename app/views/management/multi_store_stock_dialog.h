#pragma once

#include <QPointer>

#include "models/product.h"
#include "views/management/multi_store_stock_rules.h"
#include "views/widgets/pos_dialog_shell.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class StockTransferDialog;

// For one product, the stock of every shop of the network as the ERP reports it now, the
// station's own shop marked, and the way to a transfer towards this shop. It writes nothing but
// the settings' warehouse list, cached when that was empty and the ERP gave one.
class MultiStoreStockDialog : public PosDialogShell {
    Q_OBJECT

public:
    MultiStoreStockDialog(const Product& product, QWidget* parent = nullptr);

    // Opens the dialog over `context`'s window; modal.
    static void showFor(QWidget* context, const Product& product);

    // Reads the warehouses and the ERP's figures off the UI thread; the last load to end wins.
    void reload();

    bool isLoading() const { return _loading; }
    QString errorText() const { return _error; }
    double networkTotal() const { return _reading.total; }
    QList<DolibarrWarehouse> warehouses() const { return _warehouses; }
    QPushButton* refreshButton() const { return _refresh; }
    QPushButton* newTransferButton() const { return _newTransfer; }
    // The transfer dialog this one opened on its way out, while it is shown.
    StockTransferDialog* transferDialog() const;

    // Asks the stock permission, then closes and opens the transfer dialog: from `sourceId`
    // to the station's warehouse, or with the product alone when none.
    void startTransfer(std::optional<qint64> sourceId);

signals:
    void loadFinished();

private:
    QWidget* buildBand(QWidget* parent);
    QWidget* buildFooter();
    void apply(const QList<DolibarrWarehouse>& warehouses, const QVariantMap& answer);
    void fail(const QString& text);
    void redraw();
    QWidget* rowFor(const DolibarrWarehouse& warehouse, qint64 ownId, QWidget* parent);
    qint64 ownWarehouseId() const;

    Product _product;
    bool _loading = true;
    QString _error;
    MultiStoreStockRules::Reading _reading;
    QList<DolibarrWarehouse> _warehouses;
    quint64 _generation = 0;
    QPointer<StockTransferDialog> _transfer;

    QLabel* _total = nullptr;
    QStackedWidget* _pages = nullptr;
    QLabel* _errorLabel = nullptr;
    QVBoxLayout* _rows = nullptr;
    QPushButton* _refresh = nullptr;
    QPushButton* _newTransfer = nullptr;
};
