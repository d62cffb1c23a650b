/*
 * Runs the shift dialog's database reads on a small worker pool and hands the results to callbacks
 * on the dialog's own thread. A QFutureWatcher owned by the dialog follows each load, and
 * _readStarted and _readEnded count the running reads to show or hide the progress bar. The worker
 * lambdas capture the database pointer and, for a report, a copy of the shift, but not the dialog,
 * so _state is changed on the UI thread alone. Overlapping loads are settled there, by a counter
 * for the detailed report and a generation number for the history.
 */
#include "views/shifts/shift_dialog.h"

#include <algorithm>

#include <QFutureWatcher>
#include <QProgressBar>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include "core/database/pos_database.h"
#include "core/database/shifts_store.h"
#include "core/database/reports_store.h"
#include "core/database/sqlite_connection.h"
#include "utils/iso_date_time.h"
#include "utils/log.h"

// The dialog's reads of the database: the enriched shift report (summary, X and Z reports,
// the pre-close control) and the history. They run on worker threads, so that the event loop
// turns while a report over a long day is computed; their results come back on the UI thread.

QList<QVariantMap> ShiftDialog::readShiftDeliveryDriverSummary(SqliteConnection& handle, const Shift& shift)
{
    // A shift still open has no valid end, so its range runs up to the present moment.
    const QDateTime end = shift.end_time.isValid() ? shift.end_time : QDateTime::currentDateTime();
    const auto [ownTickets, ownValues] = ReportsStore::shiftTicketsCondition(shift);
    try {
        // The first two placeholders take the start and the end; ownValues come last because
        // ownTickets is appended after them. A cash sale with no cash_amount counts its whole
        // total, any other sale its cash_amount: 80 paid in cash with nothing recorded gives 80,
        // 80 split with 30 in cash gives 30.
        return handle.query(
            QStringLiteral(
                "SELECT TRIM(delivery_driver) AS driver_name, COUNT(*) AS orders_count, "
                "SUM(CASE WHEN payment_method = 'cash' AND COALESCE(cash_amount, 0) <= 0.005 THEN total_ttc "
                "ELSE COALESCE(cash_amount, 0) END) AS cash_to_collect, "
                "SUM(total_ttc) AS total_ttc, SUM(COALESCE(delivery_fee, 0)) AS total_fees "
                "FROM sales WHERE created_at >= ? AND created_at <= ? AND total_ttc > 0 AND COALESCE(cancelled_at, '') = '' "
                "AND delivery_driver IS NOT NULL AND TRIM(delivery_driver) <> '' AND ")
                + ownTickets
                + QStringLiteral(" GROUP BY TRIM(delivery_driver) ORDER BY cash_to_collect DESC, total_ttc DESC"),
            QVariantList{IsoDateTime::toText(shift.start_time), IsoDateTime::toText(end)} + ownValues);
    } catch (const std::exception& error) {
        // A failure here costs the report its driver rows alone: the caller gets an empty list and
        // still commits.
        kWarning("ShiftDialog") << QStringLiteral("Error loading delivery driver summary: ") + QString::fromUtf8(error.what());
        return {};
    }
}

ShiftReportRead ShiftDialog::readEnrichedShiftReport(PosDatabase* database, const Shift& shift)
{
    ShiftReportRead read;
    if (!database) {
        read.error = QStringLiteral("Base de données indisponible.");
        return read;
    }
    try {
        // One snapshot for the report and the drivers: the report's own reads, made on this
        // thread while the lease is held, share this reader and this transaction.
        const ConnectionLease lease = database->reader();
        // Declared after the lease, so the transaction is destroyed before the lease is, also when
        // an exception leaves the block.
        Transaction snapshot(*lease, Transaction::Mode::Deferred);
        read.report = database->reports().getShiftDetailedReport(shift);
        QVariantList drivers;
        for (const QVariantMap& row : readShiftDeliveryDriverSummary(*lease, shift))
            drivers << row;
        read.report.insert(QStringLiteral("delivery_driver_stats"), drivers);
        snapshot.commit();
    } catch (const std::exception& error) {
        // A partly filled report must not pass for a whole one.
        read.report.clear();
        read.error = QString::fromUtf8(error.what());
    }
    return read;
}

QThreadPool& ShiftDialog::readWorkers()
{
    static QThreadPool workers;
    // The static initialiser runs once, however many threads call in. With two threads, a third
    // read waits in the queue.
    static const bool sized = [] {
        workers.setMaxThreadCount(2);
        return true;
    }();
    Q_UNUSED(sized)
    return workers;
}

void ShiftDialog::_readStarted(const QFuture<void>& future)
{
    // Finished reads are forgotten; the others are waited for when the dialog ends.
    _reads.erase(std::remove_if(_reads.begin(), _reads.end(), [](const QFuture<void>& f) { return f.isFinished(); }),
                 _reads.end());
    _reads << future;
    // Balanced by _readEnded in the finished handler, which runs from the event loop and so cannot
    // come before this line, even if the read is already done.
    ++_pendingReads;
    _readProgress->setVisible(true);
}

void ShiftDialog::_readEnded()
{
    _pendingReads = std::max(0, _pendingReads - 1);
    _readProgress->setVisible(_pendingReads > 0);
}

void ShiftDialog::loadEnrichedShiftReport(const Shift& shift, std::function<void(const ShiftReportRead&)> done)
{
    PosDatabase* database = _database;
    auto* watcher = new QFutureWatcher<ShiftReportRead>(this);
    // Connected before setFuture, so that a read that ends at once is still reported. The dialog
    // is the context object: once it is gone, nothing is called.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, done = std::move(done)] {
        const ShiftReportRead read = watcher->result();
        watcher->deleteLater();
        _readEnded();
        if (done)
            done(read);
    });
    const QFuture<ShiftReportRead> future = QtConcurrent::run(&readWorkers(), [database, shift] { return readEnrichedShiftReport(database, shift); });
    watcher->setFuture(future);
    _readStarted(QFuture<void>(future));
}

void ShiftDialog::refreshDetailedReport(const Shift& shift, std::function<void(const QVariantMap&)> done)
{
    // Two overlapping refreshes bring the count to 2; the first to end leaves 1 and the loading
    // flag stays on, the second brings it to 0.
    ++_state.detailedReportLoads;
    _state.isLoadingDetailedReport = true;
    refreshBodies();
    loadEnrichedShiftReport(shift, [this, done = std::move(done)](const ShiftReportRead& read) {
        // Overlapping refreshes each store their own result; the last to end stays.
        _state.detailedReportLoads = std::max(0, _state.detailedReportLoads - 1);
        _state.isLoadingDetailedReport = _state.detailedReportLoads > 0;
        if (read.error) {
            // On failure the previous report and its generation stay, while done gets an empty
            // map.
            kDebug("ShiftDialog") << QStringLiteral("Error loading shift detailed report: ") + *read.error;
        } else {
            _state.detailedReport = read.report;
            ++_state.detailedReportGeneration;
        }
        refreshBodies();
        if (done)
            done(read.error ? QVariantMap() : read.report);
    });
}

std::optional<QList<Shift>> ShiftDialog::historyShifts()
{
    const std::optional<Shift> open = _shifts ? _shifts->activeShift() : std::nullopt;
    const std::optional<QString> openId = open ? std::optional<QString>(open->id) : std::nullopt;
    // Stale when nothing is loaded or loading, or when the open shift has changed since the last
    // load was started. If the open shift closes during a load, openId becomes nullopt and a
    // second load starts with the next generation; the first result is then ignored.
    const bool stale = (!_state.history && !_state.historyLoading) || _state.historyShiftId != openId;
    if (stale) {
        _state.historyShiftId = openId;
        _state.historyLoading = true;
        const int generation = ++_state.historyGeneration;
        PosDatabase* database = _database;
        auto* watcher = new QFutureWatcher<QList<Shift>>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
            const QList<Shift> shifts = watcher->result();
            watcher->deleteLater();
            _readEnded();
            // A load overtaken by a reset or by another open shift is dropped.
            if (generation != _state.historyGeneration)
                return;
            _state.history = shifts;
            _state.historyLoading = false;
            refreshBodies();
        });
        const QFuture<QList<Shift>> future = QtConcurrent::run(&readWorkers(), [database]() -> QList<Shift> {
            if (!database)
                return {};
            try {
                return database->shifts().getAllShifts(50);
            } catch (const std::exception& error) {
                kWarning("ShiftDialog") << "Shift history load error:" << error.what();
                return {};
            }
        });
        watcher->setFuture(future);
        _readStarted(QFuture<void>(future));
    }
    if (_state.historyLoading)
        return std::nullopt;
    return _state.history;
}

void ShiftDialog::resetHistory()
{
    _state.history.reset();
    _state.historyLoading = false;
    // Moving the generation on keeps a load in flight from bringing the old list back; the next
    // historyShifts call starts a new read.
    ++_state.historyGeneration;
}
