#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QStringList>

#include "app/models/dolibarr_warehouse.h"
#include "models/product.h"
#include "views/widgets/pos_dialog_shell.h"

class ButtonProgressRing;
class CatalogProvider;
class DialogKeyboard;
class PosDatabase;
class DolibarrSyncService;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListView;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class SettingsProvider;
class StockAuditDelegate;
class StockAuditModel;

// The physical inventory of one warehouse: every stocked product with its theoretical quantity
// there and a count that starts equal to it, changed by scans (+1), the − and + buttons or
// typing in the row; applying records one "inventaire" adjustment per product counted
// differently. Closing any other way records nothing. The opener checks the stock permission
// and reloads whatever the result. UI thread; the reads run on workers.
class StockAuditDialog : public PosDialogShell {
    Q_OBJECT

public:
    explicit StockAuditDialog(QWidget* parent);
    ~StockAuditDialog() override;

    // Opens the dialog over `parent`'s window; modal. True when adjustments were recorded.
    static bool ask(QWidget* parent);

    void scan(const QString& code);
    void step(qint64 productId, double step);
    void startInlineCountEdit(qint64 productId);
    void applyInlineCountValue(qint64 productId, const QString& text);
    void finishInlineCountEdit();
    void chooseWarehouse(qint64 warehouseId);
    void applyAdjustments();

    // Reading, for tests.
    bool isLoading() const { return _isLoading; }
    bool isBaselineLoading() const { return _isBaselineLoading; }
    bool isBaselineOffline() const { return _baselineOffline; }
    std::optional<qint64> selectedWarehouseId() const { return _selectedWarehouseId; }
    qint64 auditedWarehouseId() const;
    StockAuditModel* model() const { return _model; }
    QListView* list() const { return _list; }
    QLineEdit* scanField() const { return _scan; }
    QLineEdit* filterField() const { return _filter; }
    QLineEdit* inlineField() const;
    QComboBox* warehouseList() const { return _warehouseList; }
    QComboBox* categoryList() const { return _categoryList; }
    QPushButton* applyButton() const { return _apply; }
    QString bannerText() const;
    QString summaryText() const;
    bool isEmptyShown() const;

signals:
    // The products and the first theoretical quantities are loaded.
    void loaded();
    // The theoretical quantities of the selected warehouse are in place.
    void baselineLoaded();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Lists {
        bool ok = false;
        QString error;
        QList<Product> products;
        QStringList categories;
        QList<DolibarrWarehouse> warehouses;
    };
    struct Baseline {
        QHash<qint64, double> rows;
        bool offline = false;
    };

    QWidget* buildControls(QWidget* parent);
    QWidget* buildColumnHeader(QWidget* parent);
    QWidget* buildFooter(QWidget* parent);
    void loadProducts();
    void applyLists(const Lists& lists);
    void hydrateBaseline(qint64 warehouseId);
    void applyBaseline(qint64 warehouseId, const Baseline& baseline);
    qint64 activeWarehouseId() const;
    bool isSelectedWarehouseActive() const;
    void onFiltersChanged();
    void redraw();
    void redrawSummary();
    void fillWarehouseList();
    void waitForWorkers();
    // While figures load, says so and true: a count made then would be wiped by them.
    bool refuseWhileLoading();

    CatalogProvider* _catalog = nullptr;
    SettingsProvider* _settings = nullptr;
    PosDatabase* _database = nullptr;
    DolibarrSyncService* _erp = nullptr;
    DialogKeyboard* _keyboard = nullptr;
    StockAuditModel* _model = nullptr;
    StockAuditDelegate* _delegate = nullptr;

    QList<DolibarrWarehouse> _warehouses;
    std::optional<qint64> _selectedWarehouseId;
    bool _isLoading = true;
    bool _isBaselineLoading = false;
    bool _baselineOffline = false;
    bool _isApplying = false;
    bool _closing = false;
    // Why the articles could not be read; nothing can be counted then.
    QString _loadError;
    // The count of the row being typed in, as it stood when the typing began.
    double _countBeforeEdit = 0;

    QStackedWidget* _pages = nullptr;
    QLineEdit* _scan = nullptr;
    QLineEdit* _filter = nullptr;
    QComboBox* _warehouseList = nullptr;
    QComboBox* _categoryList = nullptr;
    QProgressBar* _baselineBar = nullptr;
    QFrame* _bannerBox = nullptr;
    QLabel* _bannerIcon = nullptr;
    QLabel* _banner = nullptr;
    QWidget* _header = nullptr;
    QStackedWidget* _rows = nullptr;
    QListView* _list = nullptr;
    QLabel* _count = nullptr;
    QLabel* _value = nullptr;
    QPushButton* _apply = nullptr;
    ButtonProgressRing* _ring = nullptr;
};
