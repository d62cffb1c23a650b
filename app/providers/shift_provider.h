#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

#include "app/models/shift.h"

class PosDatabase;
class SettingsProvider;

// The cash session of this station: the held shift and the shifts waiting for their blind
// count. Follows every shift change the database announces.
//
// Lives on the UI thread. Database operations are short statements and run in place; their
// errors reach the caller and leave the held state as it was. The hand-over to the master, the
// backup and the Z-report e-mail run detached and never reach the caller.
class ShiftProvider : public QObject {
    Q_OBJECT

public:
    // The services of other areas that a close or a cash movement starts without waiting.
    struct Services {
        std::function<void(const Shift&)> syncLocalShiftToMaster;
        std::function<void(const QString& kind)> createBackup;
        // Sends the Z report; throws on failure.
        std::function<void(const Shift&, const QList<QVariantMap>& movements, const QString& address)> sendZReportEmail;
        bool testRun = qEnvironmentVariableIsSet("KAVRI_TEST_RUN");
    };

    ShiftProvider(PosDatabase& database, SettingsProvider& settings, Services services, QObject* parent = nullptr);
    ~ShiftProvider() override;

    bool hasActiveShift() const { return _shift && _shift->status == u"open"; }
    std::optional<Shift> activeShift() const { return hasActiveShift() ? _shift : std::nullopt; }
    // The held shift whatever its status.
    std::optional<Shift> heldShift() const { return _shift; }
    QList<Shift> pendingReconciliationShifts() const { return _pending; }
    bool hasPendingReconciliation() const { return !_pending.isEmpty(); }
    bool isCashDropAlertActive() const;
    bool isDisposed() const { return _isDisposed; }

    void loadActiveShift();
    Shift openShift(const QString& cashierName, double startingCash);
    void recordCashIn(const QString& reason, double amount);
    void recordCashOut(const QString& reason, double amount);
    QList<QVariantMap> getCashMovements();
    std::optional<Shift> closeShift(double countedCash);
    std::optional<Shift> reconcilePendingShift(const QString& shiftId, double countedCash);
    void dispose();

signals:
    void changed();

private:
    void notify();
    void recordCash(const QString& type, const QString& reason, double amount);
    void handOver(const Shift& shift);
    // The shifts waiting for their count, read after a write that went through; none when the
    // read fails (logged), so the caller keeps the list it held.
    std::optional<QList<Shift>> pendingAfterWrite();
    void _reloadActiveShiftSilently();
    void _sendAutoZReportEmail(const Shift& shift, const QString& address);

    PosDatabase& _database;
    SettingsProvider& _settings;
    Services _services;
    std::optional<Shift> _shift;
    QList<Shift> _pending;
    bool _isDisposed = false;
    QMetaObject::Connection _subscription;
};
