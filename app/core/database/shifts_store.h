#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

#include "app/models/shift.h"

class PosDatabase;

// Cash sessions (shifts) and the cash movements of the drawer, reached through
// PosDatabase::shifts(). A change fires PosDatabase::onShiftUpdated after the commit.
class ShiftsStore {
public:
    ShiftsStore(const ShiftsStore&) = delete;
    ShiftsStore& operator=(const ShiftsStore&) = delete;

    // ----- shifts -------------------------------------------------------------------------------
    void insertShift(const Shift& shift);
    void updateShift(const Shift& shift);
    void reconcileStaleShifts(const std::optional<QString>& activeShiftId = std::nullopt, bool onlyPastDays = false);
    static QDateTime businessDayStartFor(const QDateTime& time, int cutoffHour);
    // Both throw ShiftSealedException for a shift that is already closed or sealed; nothing is written.
    std::optional<Shift> completePendingShiftReconciliation(const QString& shiftId, double countedCash);
    // Ends an open shift without a count and leaves it pending its blind count. False, with
    // nothing written, when the shift is gone or no longer open (closed meanwhile elsewhere).
    bool forceCloseShift(const QString& shiftId);
    void upsertRemoteShift(const Shift& shift);
    std::optional<Shift> getActiveShift();
    QList<Shift> getPendingReconciliationShifts();
    QList<Shift> getAllShifts(int limit, bool includeRemote = false);
    std::optional<Shift> getShiftById(const QString& shiftId);

    // ----- cash movements and shift totals ----------------------------------------------------
    void recordCashMovement(const QString& cashierName, const QString& reason, const QString& shiftId, const QString& type,
        double amount);
    void recordShiftCashDelta(const QString& shiftId, double cashInDelta = 0, double cashOutDelta = 0);
    // Journal row and drawer total together, in one transaction.
    void addCashMovement(const QString& shiftId, const QString& type, double amount, const QString& reason,
        const QString& cashierName);
    void recordCardRefundInShift(double amount);
    QList<QVariantMap> getCashMovements(const QString& shiftId);

private:
    friend class PosDatabase;
    explicit ShiftsStore(PosDatabase& db);
    PosDatabase& _db;

    void _writeShiftRow(const Shift& shift, bool insert);
};
