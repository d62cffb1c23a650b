#include "views/management/management_context.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QTimer>
#include <QtConcurrent>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "config/root_holders.h"
#include "core/database/catalog_store.h"
#include "core/database/people_store.h"
#include "core/database/pos_database.h"
#include "core/database/purchasing_store.h"
#include "core/database/reports_store.h"
#include "core/database/sales_store.h"
#include "core/database/shifts_store.h"
#include "core/database/stock_store.h"
#include "utils/log.h"

namespace {

// A query that has not answered by then is given up: its tab keeps what it showed.
constexpr int kQueryTimeoutMs = 6000;

template <typename T>
struct QueryAnswer {
    std::optional<T> value;
    QString error;
};

template <typename T>
QueryAnswer<T> runGuarded(const std::function<T()>& read)
{
    QueryAnswer<T> answer;
    try {
        answer.value = read();
    } catch (const std::exception& error) {
        answer.error = QString::fromUtf8(error.what());
    } catch (...) {
        answer.error = QStringLiteral("erreur inconnue");
    }
    return answer;
}

} // namespace

// One load: the ten queries started at once, each settled by its answer or by its time-out,
// the catalogue side applied as soon as its six queries are settled, the sales side after.
// Lives as long as the load; the context drops it when the load ends or the window closes.
class ManagementContextLoader : public QObject {
public:
    enum Phase { catalogue = 0, sales = 1 };

    ManagementContextLoader(ManagementContext& context, PosDatabase& database)
        : QObject(&context)
        , _context(context)
        , _next(context._data)
    {
        PosDatabase* db = &database;
        // Started in this order; each falls back on what its tab shows now.
        start<QList<SaleOrder>>(QStringLiteral("Documents de vente"), sales, &ManagementData::sales,
                                [db] { return db->sales().getRecentSales(100); });
        start<QList<Product>>(QStringLiteral("Articles & stocks"), catalogue, &ManagementData::products,
                              [db] { return db->catalog().getProducts(); });
        start<QList<Customer>>(QStringLiteral("Clients & tiers"), catalogue, &ManagementData::customers,
                               [db] { return db->people().getCustomers(); });
        start<QHash<qint64, QVariantMap>>(QStringLiteral("Synthèse financière clients"), sales, &ManagementData::customerFinancials, [db] {
            QHash<qint64, QVariantMap> byCustomer;
            for (const auto& [id, summary] : db->reports().getCustomersFinancialSummary())
                byCustomer.insert(id, summary);
            return byCustomer;
        });
        start<QList<Supplier>>(QStringLiteral("Fournisseurs"), catalogue, &ManagementData::suppliers,
                               [db] { return db->people().getSuppliers(); });
        start<QList<PosCategory>>(QStringLiteral("Catégories & rayons"), catalogue, &ManagementData::categories,
                                  [db] { return db->catalog().getAllCategoriesList(); });
        start<QList<Shift>>(QStringLiteral("Sessions & clôtures Z"), sales, &ManagementData::shifts,
                            [db] { return db->shifts().getAllShifts(50, false); });
        // The reports tab's period is not chosen in this window yet: every ticket counts.
        start<QVariantMap>(QStringLiteral("Rapports & marges"), sales, &ManagementData::marginStats,
                           [db] { return db->reports().getProfitMarginStats(std::nullopt, std::nullopt); });
        start<QList<StockMovementRow>>(QStringLiteral("Mouvements de stock"), catalogue, &ManagementData::stockMovements,
                                       [db] { return db->stock().getStockMovements(); });
        start<QList<ProductReturn>>(QStringLiteral("Retours & SAV"), catalogue, &ManagementData::productReturns,
                                    [db] { return db->purchasing().getProductReturns(); });
    }

    ~ManagementContextLoader() override { _dropped = true; }

    // The answers that have not come yet are dropped from now on.
    void drop() { _dropped = true; }

private:
    template <typename T>
    void start(const QString& label, Phase phase, T ManagementData::*field, std::function<T()> read)
    {
        ++_open[phase];
        auto settled = std::make_shared<bool>(false);
        auto* watcher = new QFutureWatcher<QueryAnswer<T>>(this);
        QFuture<QueryAnswer<T>> future = QtConcurrent::run([read] { return runGuarded<T>(read); });
        // A timed-out read goes on alone; the context waits for it only when it goes itself.
        QList<QFuture<void>>& reads = _context._reads;
        reads.removeIf([](const QFuture<void>& read) { return read.isFinished(); });
        reads << QFuture<void>(future);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, label, phase, field, settled] {
            if (*settled || _dropped)
                return;
            *settled = true;
            const QueryAnswer<T> answer = watcher->result();
            if (answer.value)
                _next.*field = *answer.value;
            else
                fail(label, answer.error);
            settle(phase);
        });
        QTimer::singleShot(kQueryTimeoutMs, this, [this, label, phase, settled] {
            if (*settled || _dropped)
                return;
            // The query itself goes on; its late answer is dropped.
            *settled = true;
            fail(label, QStringLiteral("délai de %1 s dépassé").arg(kQueryTimeoutMs / 1000));
            settle(phase);
        });
        watcher->setFuture(future);
    }

    void fail(const QString& label, const QString& error)
    {
        kWarning("ManagementDialog").nospace() << "Query \"" << label << "\" failed: " << error;
        _failures << label + QStringLiteral(": ") + error;
    }

    void settle(Phase phase)
    {
        --_open[phase];
        if (_open[catalogue] == 0 && !_applied[catalogue]) {
            _applied[catalogue] = true;
            ManagementData& data = _context._data;
            data.products = _next.products;
            data.customers = _next.customers;
            data.suppliers = _next.suppliers;
            data.categories = _next.categories;
            data.stockMovements = _next.stockMovements;
            data.productReturns = _next.productReturns;
            const bool wasLoading = _context._loading;
            _context._loading = false;
            _context._loadError = _failures.isEmpty() ? QString() : _failures.first();
            emit _context.dataChanged();
            if (wasLoading)
                emit _context.loadingChanged();
            if (_dropped)
                return;
        }
        if (_applied[catalogue] && _open[sales] == 0 && !_applied[sales]) {
            _applied[sales] = true;
            ManagementData& data = _context._data;
            data.sales = _next.sales;
            data.customerFinancials = _next.customerFinancials;
            data.shifts = _next.shifts;
            data.marginStats = _next.marginStats;
            _context._loadError = _failures.isEmpty() ? QString() : _failures.first();
            emit _context.dataChanged();
            if (_dropped)
                return;
            // Last: the context may start the next load, which replaces this loader.
            _context.finishLoad();
        }
    }

    ManagementContext& _context;
    ManagementData _next;
    QStringList _failures;
    int _open[2] = {0, 0};
    bool _applied[2] = {false, false};
    bool _dropped = false;
};

ManagementContext::ManagementContext(QObject* parent)
    : QObject(parent)
{
}

ManagementContext::~ManagementContext()
{
    close();
    // A read still running ends before the context goes, so that none outlives the database it
    // reads (a test's, say); its answer goes nowhere.
    for (QFuture<void>& read : _reads)
        read.waitForFinished();
}

void ManagementContext::setCostAndProfitUnlocked()
{
    _costAndProfitUnlocked = true;
}

void ManagementContext::setSessionsUnlocked()
{
    _sessionsUnlocked = true;
}

PosDatabase& ManagementContext::database() const
{
    if (RootHolders* holders = _window ? RootHolders::of(_window) : nullptr)
        return holders->database();
    return PosDatabase::instance();
}

void ManagementContext::subscribeToStock(PosDatabase& database)
{
    if (_stockSubscription)
        return;
    // Every stock or catalogue write elsewhere (a sale, a reception, a pull) reaches the tabs
    // without a visible load; a burst of them costs one load and one pending one.
    _stockSubscription = connect(&database, &PosDatabase::onStockUpdated, this, [this] {
        if (!_closed)
            loadData(true);
    });
}

void ManagementContext::loadData(bool silent)
{
    if (_closed)
        return;
    if (_loadInFlight) {
        _reloadPending = true;
        return;
    }
    _loadInFlight = true;
    if (!silent) {
        _loading = true;
        _loadError.clear();
        emit loadingChanged();
    }
    try {
        PosDatabase& db = database();
        subscribeToStock(db);
        if (_loader) {
            _loader->drop();
            _loader->deleteLater();
        }
        _loader = new ManagementContextLoader(*this, db);
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        kWarning("ManagementDialog").nospace() << "Unexpected error in _loadData: " << text;
        _loadError = text;
        finishLoad();
    }
}

void ManagementContext::finishLoad()
{
    _loadInFlight = false;
    if (_loader) {
        // Its queries have all settled; it goes once the signal it is in has returned.
        _loader->drop();
        _loader->deleteLater();
        _loader = nullptr;
    }
    if (_loading) {
        _loading = false;
        emit loadingChanged();
    }
    emit loadFinished();
    if (_reloadPending && !_closed) {
        _reloadPending = false;
        loadData(true);
    }
}

void ManagementContext::close()
{
    if (_closed)
        return;
    _closed = true;
    _reloadPending = false;
    disconnect(_stockSubscription);
    _stockSubscription = {};
    if (_loader) {
        // Later, as the close may come from inside one of its answers.
        _loader->drop();
        _loader->deleteLater();
        _loader = nullptr;
    }
    _loadInFlight = false;
}
