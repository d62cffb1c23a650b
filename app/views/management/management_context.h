#pragma once

#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include "core/database/stock_movement_row.h"
#include "models/customer.h"
#include "models/pos_category.h"
#include "models/product.h"
#include "app/models/product_return.h"
#include "models/sale_order.h"
#include "app/models/shift.h"
#include "app/models/supplier.h"

class ManagementContextLoader;
class PosDatabase;
class QWidget;

// Everything the management window's tabs show, read in one load so that every tab sees the
// same moment of the database. Each load replaces the lists whole.
struct ManagementData {
    QList<SaleOrder> sales;                          // newest first, at most 100
    QList<Product> products;                         // by category, subcategory, label
    QList<Customer> customers;                       // by name
    QHash<qint64, QVariantMap> customerFinancials;   // customer id -> financial summary
    QList<Supplier> suppliers;                       // by name
    QList<PosCategory> categories;                   // by display order, then name
    QList<Shift> shifts;                             // this station's 50 most recent
    QVariantMap marginStats;
    QList<StockMovementRow> stockMovements;          // the 300 most recent
    QList<ProductReturn> productReturns;             // newest first, at most 1,000
};

// The management window's shared state: the loaded data, the load's progress and error, and
// the gates passed while the window is open. Tabs read it and, after any write of theirs, ask
// for a load so that every tab sees the change. UI thread only; the queries run on workers.
class ManagementContext : public QObject {
    Q_OBJECT

public:
    explicit ManagementContext(QObject* parent = nullptr);
    ~ManagementContext() override;

    const ManagementData& data() const { return _data; }
    bool isLoading() const { return _loading; }
    bool isLoadInFlight() const { return _loadInFlight; }
    QString loadError() const { return _loadError; }

    // The reports gate was passed in this window: purchase costs may be shown too.
    bool costAndProfitUnlocked() const { return _costAndProfitUnlocked; }
    void setCostAndProfitUnlocked();
    bool sessionsUnlocked() const { return _sessionsUnlocked; }
    void setSessionsUnlocked();

    // Starts a load and returns at once. Asked while one runs, it is folded into one more
    // silent load after it, however many times it was asked. A visible load shows the
    // progress indicator and clears the error first; a silent one keeps the tab on screen.
    void loadData(bool silent = false);

    // The window the tabs live in: the parent of the dialogs they open. The database is the
    // one of the root's holders above it (PosDatabase::instance() without a window).
    QWidget* window() const { return _window; }
    void setWindow(QWidget* window) { _window = window; }

signals:
    void loadingChanged();
    // After each phase of a load was applied (the catalogue side, then the sales side).
    void dataChanged();
    // A load ended, its pending follow-up not yet started.
    void loadFinished();

private:
    friend class ManagementContextLoader;
    friend class ManagementDialog;

    PosDatabase& database() const;
    void subscribeToStock(PosDatabase& database);
    // The window has closed: no more reloads, and what is still running goes nowhere.
    void close();
    void finishLoad();

    ManagementData _data;
    ManagementContextLoader* _loader = nullptr;
    // The reads started and maybe still running: none outlives the context.
    QList<QFuture<void>> _reads;
    QMetaObject::Connection _stockSubscription;
    bool _closed = false;
    bool _loading = true;
    bool _loadInFlight = false;
    bool _reloadPending = false;
    bool _costAndProfitUnlocked = false;
    bool _sessionsUnlocked = false;
    QString _loadError;
    QPointer<QWidget> _window;
};
