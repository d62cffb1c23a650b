/*
 * Keeps the open cash shift and the shifts awaiting reconciliation in memory, in step with the
 * database. Opening, cash movements, closing and reconciling write to the database first, then
 * refresh the held copies and emit changed(). On a secondary till they also pass the shift to the
 * master through handOver. Follow-up work such as hand-over, backup and the Z report e-mail runs
 * from the event loop, after the write, so its failure cannot undo the write. Once disposed, the
 * provider leaves its held state alone and emits nothing.
 */
#include "providers/shift_provider.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>
#include <QUuid>

#include "core/database/pos_database.h"
#include "core/database/shifts_store.h"
#include "providers/settings_provider.h"
#include "utils/log.h"

ShiftProvider::ShiftProvider(PosDatabase& database, SettingsProvider& settings, Services services, QObject* parent)
    : QObject(parent)
    , _database(database)
    , _settings(settings)
    , _services(std::move(services))
{
    // Queued, so the reload runs from the event loop and cannot replace _shift while a method here
    // is still using it.
    _subscription = connect(&_database, &PosDatabase::onShiftUpdated, this, [this] { _reloadActiveShiftSilently(); },
                            Qt::QueuedConnection);
}

ShiftProvider::~ShiftProvider()
{
    dispose();
}

void ShiftProvider::notify()
{
    if (!_isDisposed)
        emit changed();
}

void ShiftProvider::dispose()
{
    // The flag covers a reload that was queued before the disconnect: loadActiveShift sees it and
    // returns. Calling this again, as the destructor does, changes nothing more.
    _isDisposed = true;
    disconnect(_subscription);
}

bool ShiftProvider::isCashDropAlertActive() const
{
    const double threshold = _settings.cashDropAlertThreshold();
    // A threshold of zero or less turns the alert off. With a threshold of 2000, an expected cash
    // of exactly 2000 already raises it.
    return hasActiveShift() && threshold > 0 && _shift->expectedCash() >= threshold;
}

void ShiftProvider::loadActiveShift()
{
    if (_isDisposed)
        return;
    std::optional<Shift> active = _database.shifts().getActiveShift();
    QList<Shift> pending = _database.shifts().getPendingReconciliationShifts();
    if (_isDisposed)
        return;
    // Assigned only after both reads succeeded, so a read that throws leaves the previous pair
    // whole.
    _shift = std::move(active);
    _pending = std::move(pending);
    notify();
}

void ShiftProvider::_reloadActiveShiftSilently()
{
    try {
        loadActiveShift();
    } catch (const std::exception& error) {
        kWarning("ShiftProvider") << "Shift reload error:" << error.what();
    }
}

std::optional<QList<Shift>> ShiftProvider::pendingAfterWrite()
{
    try {
        // An empty list means nothing is pending, while nullopt means the read failed and the
        // caller must not take it for an empty list.
        return _database.shifts().getPendingReconciliationShifts();
    } catch (const std::exception& error) {
        kWarning("ShiftProvider") << "Pending shifts read after a write failed:" << error.what();
        return std::nullopt;
    }
}

void ShiftProvider::handOver(const Shift& shift)
{
    if (_settings.deviceRole() != DeviceRole::secondaryPos || !_services.syncLocalShiftToMaster)
        return;
    // Detached: the hand-over's own service deals with its failures.
    const auto send = _services.syncLocalShiftToMaster;
    // The shift is captured by value, so later changes to _shift do not reach the send. With this
    // as context, the call is dropped if the provider is destroyed first.
    QTimer::singleShot(0, this, [send, shift] {
        try {
            send(shift);
        } catch (const std::exception& error) {
            kWarning("ShiftProvider") << "Shift hand-over error:" << error.what();
        }
    });
}

Shift ShiftProvider::openShift(const QString& cashierName, double startingCash)
{
    Shift shift;
    shift.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    shift.cashier_name = cashierName;
    shift.start_time = QDateTime::currentDateTime();
    shift.starting_cash = startingCash;
    shift.status = QStringLiteral("open");
    shift.station_code = _settings.stationCode();
    shift.station_name = _settings.stationName();
    shift.is_remote = false;
    // A throw here leaves before anything is handed over or held, so the till does not show a
    // shift that was not stored.
    _database.shifts().insertShift(shift);
    handOver(shift);
    // The shift is open from here: a failed read of the others must not tell the cashier it is
    // not, or a second try would open another one.
    const std::optional<QList<Shift>> pending = pendingAfterWrite();
    if (!_isDisposed) {
        _shift = shift;
        if (pending)
            _pending = *pending;
        notify();
    }
    return shift;
}

void ShiftProvider::recordCashIn(const QString& reason, double amount)
{
    recordCash(QStringLiteral("in"), reason, amount);
}

void ShiftProvider::recordCashOut(const QString& reason, double amount)
{
    recordCash(QStringLiteral("out"), reason, amount);
}

void ShiftProvider::recordCash(const QString& type, const QString& reason, double amount)
{
    // Without an open shift the movement is dropped silently; the caller gets no error.
    if (!_shift)
        return;
    const Shift held = *_shift;
    const bool in = type == u"in";
    // The journal row and the drawer total in one transaction: a failed row never leaves the
    // expected cash moved.
    _database.shifts().addCashMovement(held.id, type, amount, reason, held.cashier_name);
    // The movement is recorded from here: a failed read-back must not report it failed, or the
    // cashier would record it twice. The held shift then takes the amount itself.
    std::optional<Shift> reread;
    try {
        reread = _database.shifts().getShiftById(held.id);
    } catch (const std::exception& error) {
        kWarning("ShiftProvider") << "Shift read after a cash movement failed:" << error.what();
    }
    if (_isDisposed)
        return;
    // Only a shift read back from the database is handed over; the copy adjusted in memory below
    // is not.
    if (reread) {
        _shift = reread;
        handOver(*reread);
    } else if (_shift) {
        (in ? _shift->cash_in : _shift->cash_out) += amount;
    }
    notify();
}

QList<QVariantMap> ShiftProvider::getCashMovements()
{
    if (!_shift)
        return {};
    return _database.shifts().getCashMovements(_shift->id);
}

std::optional<Shift> ShiftProvider::closeShift(double countedCash)
{
    if (!_shift)
        return std::nullopt;
    // The row is read again so that the totals come from the database, with the held copy used
    // only when no row is found.
    Shift closing = _database.shifts().getShiftById(_shift->id).value_or(*_shift);
    closing.end_time = QDateTime::currentDateTime();
    closing.actual_cash = countedCash;
    // Negative means cash is missing: 480 counted against 500 expected gives -20.
    closing.difference = countedCash - closing.expectedCash();
    closing.status = QStringLiteral("closed");
    // If this throws, _shift stays open in memory and no hand-over, backup or e-mail has been
    // scheduled.
    _database.shifts().updateShift(closing);

    handOver(closing);
    if (_settings.autoBackupEnabled() && !_services.testRun && _services.createBackup) {
        const auto backup = _services.createBackup;
        QTimer::singleShot(0, this, [backup] { backup(QStringLiteral("zclose")); });
    }
    const QString address = _settings.ownerReportEmail().trimmed();
    if (_settings.autoEmailZReport() && !address.isEmpty()) {
        QPointer<ShiftProvider> self(this);
        QTimer::singleShot(0, this, [self, closing, address] {
            if (self)
                self->_sendAutoZReportEmail(closing, address);
        });
    }
    if (!_isDisposed) {
        _shift.reset();
        notify();
    }
    return closing;
}

void ShiftProvider::_sendAutoZReportEmail(const Shift& shift, const QString& address)
{
    // Runs from a timer after the close, so errors are logged here instead of leaving through the
    // event loop.
    try {
        const QList<QVariantMap> movements = _database.shifts().getCashMovements(shift.id);
        if (_services.sendZReportEmail)
            _services.sendZReportEmail(shift, movements, address);
    } catch (const std::exception& error) {
        kWarning("ShiftProvider") << QStringLiteral("Auto Z-Report email error: ") + QString::fromUtf8(error.what());
    }
}

std::optional<Shift> ShiftProvider::reconcilePendingShift(const QString& shiftId, double countedCash)
{
    std::optional<Shift> closed = _database.shifts().completePendingShiftReconciliation(shiftId, countedCash);
    // The master holds this shift as it was last reported, still open: without the count, the
    // store's Z would never see it closed nor its gap.
    if (closed)
        handOver(*closed);
    const std::optional<QList<Shift>> pending = pendingAfterWrite();
    if (!_isDisposed) {
        // When the list cannot be read again, the reconciled shift is taken out by id so that it
        // is not offered for counting twice. If nothing was closed either, the list stays as it
        // was.
        if (pending)
            _pending = *pending;
        else if (closed)
            _pending.removeIf([&shiftId](const Shift& shift) { return shift.id == shiftId; });
        notify();
    }
    return closed;
}
