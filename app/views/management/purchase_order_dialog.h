#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QString>

#include "app/models/purchase_order.h"
#include "app/models/supplier.h"
#include "models/product.h"
#include "views/management/purchase_order_rules.h"
#include "views/widgets/pos_dialog_shell.h"

class DialogKeyboard;
class PosDatabase;
class PurchaseOrderCreateTab;
class PurchaseOrderHistoryTab;
class QStackedWidget;
class QTabBar;

// The supplier orders: their history (reception into stock, deletion of a draft, exports) and
// the preparation of a new one. It holds the loaded lists and the draft while it is open and
// writes through the database of the window it is opened over; the tabs only show its state
// and call it. Closing discards an unsaved draft. UI thread only; the loads run on a worker.
class PurchaseOrderDialog : public PosDialogShell {
    Q_OBJECT

public:
    using ExportPdf = std::function<void(const PurchaseOrder&)>;
    enum Tab { HistoryTab = 0, CreateTab = 1 };

    PurchaseOrderDialog(ExportPdf onExportPdf, QWidget* parent);
    ~PurchaseOrderDialog() override;

    // Opens the dialog modally over `parent`'s window; returns once it is closed. Without
    // `onExportPdf` the history offers no PDF export.
    static void showOver(QWidget* parent, ExportPdf onExportPdf = {});

    bool isLoading() const { return _loading; }
    bool isSaving() const { return _saving; }
    bool isReceiving() const { return _receiving; }
    bool hasPdfExport() const { return bool(_onExportPdf); }
    QList<PurchaseOrder> orders() const { return _orders; }
    QList<PurchaseOrder> filteredOrders() const { return PurchaseOrderRules::filtered(_orders, _filter); }
    QList<Supplier> suppliers() const { return _suppliers; }
    QList<Product> products() const { return _products; }
    QList<DraftPoLine> draft() const { return _draft; }
    std::optional<qint64> selectedSupplierId() const { return _supplierId; }
    std::optional<Supplier> selectedSupplier() const;
    QString filter() const { return _filter; }
    int currentTab() const;
    PurchaseOrderHistoryTab* historyTab() const { return _history; }
    PurchaseOrderCreateTab* createTab() const { return _create; }
    QString currencySymbol() const;

    void showTab(int tab);
    void setFilter(const QString& filter);
    void setSelectedSupplier(std::optional<qint64> supplierId);
    void loadData();

    // The new order.
    void addProductToDraft(const Product& product);
    void stepLine(int row, double step);
    void removeLine(int row);
    void setLineCost(int row, double cost);
    void editLineCost(int row);
    void autoFillLowStock();
    void savePurchaseOrder(const QString& status);

    // The history.
    void receiveOrder(const PurchaseOrder& order);
    void deleteDraftOrder(const PurchaseOrder& order);
    void exportCsv(const PurchaseOrder& order);
    void exportPdf(const PurchaseOrder& order);

    // The trimmed name of the logged-in user, "Admin" without one; and the user's role,
    // "admin" without one.
    QString operatorName() const;
    QString operatorRole() const;

signals:
    // The state the tabs show changed (a re-render).
    void stateChanged();
    void loadFinished();
    // A reception ended, received or failed.
    void receiveEnded();

protected:
    void done(int result) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Loaded {
        bool ok = false;
        QList<PurchaseOrder> orders;
        QList<Supplier> suppliers;
        QList<Product> products;
    };

    PosDatabase* database() const;
    void applyLoaded(const Loaded& loaded);
    void notify(const QString& text, int tone, int milliseconds = 4000);
    bool isShownStill() const { return !_closed; }
    void refreshTabTitles();
    PurchaseOrder buildOrder(const QString& status) const;

    ExportPdf _onExportPdf;
    QTabBar* _tabs = nullptr;
    QStackedWidget* _pages = nullptr;
    PurchaseOrderHistoryTab* _history = nullptr;
    PurchaseOrderCreateTab* _create = nullptr;
    QWidget* _spinner = nullptr;
    DialogKeyboard* _keyboard = nullptr;
    bool _loading = true;
    bool _saving = false;
    bool _receiving = false;
    bool _closed = false;
    quint64 _generation = 0;
    QList<PurchaseOrder> _orders;
    QList<Supplier> _suppliers;
    QList<Product> _products;
    QList<DraftPoLine> _draft;
    std::optional<qint64> _supplierId;
    QString _filter = QStringLiteral("all");
};
