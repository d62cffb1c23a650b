#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QtGlobal>

#include <mutex>
#include <optional>

#include "core/database/pin_lockout_status.h"
#include "models/customer.h"
#include "app/models/pos_user.h"
#include "app/models/supplier.h"

class PosDatabase;

// The people the shop deals with: its operators and their PIN lockouts, its customers and
// its suppliers.
class PeopleStore {
public:
    PeopleStore(const PeopleStore&) = delete;
    PeopleStore& operator=(const PeopleStore&) = delete;

    // ----- users and PIN lockouts -----------------------------------------------------------
    QList<PosUser> getUsers();
    // The first active, unlocked user (in id order) whose PIN is the typed one.
    std::optional<PosUser> getUserByPin(const QString& pin);
    std::optional<PosUser> findUserByPinConflict(const QString& pin, std::optional<qint64> excludedUserId = std::nullopt);
    // Replaces the row of the same id; throws UserNameTakenException when another user holds the name.
    qint64 insertUser(const PosUser& user);
    int updateUser(const PosUser& user);
    // Stores a new hash of the same PIN (same salt) only while the row still holds `expectedHash`:
    // a PIN changed meanwhile elsewhere is never overwritten. Returns the rows changed.
    int updateUserPinHash(qint64 userId, const QString& expectedHash, const QString& newHash);
    int deleteUser(qint64 userId);
    PinLockoutStatus getPinLockoutStatus(const QString& scopeKey);
    // With `forgetAfterSeconds`, failures further apart than that start the count again: for a
    // scope nothing clears, so that the typing slips of a whole day do not add up to a lock.
    PinLockoutStatus recordPinFailure(const QString& scopeKey, std::optional<qint64> forgetAfterSeconds = std::nullopt);
    void clearPinFailures(const QString& scopeKey);

    // ----- customers ----------------------------------------------------------------------------
    // Name order; the search text matches name, phone or ICE literally.
    QList<Customer> getCustomers(const QString& search = QString());
    std::optional<Customer> getCustomerById(qint64 customerId);
    int updateCustomer(const Customer& customer);
    int deleteCustomer(qint64 customerId);
    // The remaps return false when the re-keying failed and was rolled back, so that the
    // caller keeps its queue item; true when done or when there was nothing to do.
    // A customer merged into an ERP customer already pulled hands its loyalty points over.
    bool updateCustomerIdInSales(qint64 oldId, qint64 newId);
    // Whether this file renamed `id`, a temporary id, to the ERP's: a ticket still naming it was
    // read before the rename (another station's offline customer is unknown here, not renamed).
    bool wasRenamedFromTemporaryId(qint64 id) const;
    // ERP reconciliation.
    // `balanceUnknown`: customers whose ERP balance could not be read this time; they keep the one stored.
    void upsertCustomers(const QList<Customer>& customers, const QSet<qint64>& balanceUnknown = {});

    // ----- suppliers ----------------------------------------------------------------------------
    QList<Supplier> getSuppliers();
    int updateSupplier(const Supplier& supplier);
    int deleteSupplier(qint64 supplierId);
    // See updateCustomerIdInSales.
    bool updateSupplierIdInDatabase(qint64 oldId, qint64 newId);
    // A supplier created without an ERP answer: stored under a free temporary id together with
    // its queued ERP create, in one transaction. Returns it with that id.
    Supplier createLocalSupplier(const Supplier& draft);
    // ERP reconciliation.
    void upsertSuppliers(const QList<Supplier>& suppliers);

private:
    friend class PosDatabase; // only PosDatabase constructs it
    explicit PeopleStore(PosDatabase& db);
    PosDatabase& _db;
    mutable std::mutex _renamedMutex;
    QSet<qint64> _renamedTemporaryIds;
};
