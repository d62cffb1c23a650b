#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "core/database/audit_log_options.h"
#include "models/customer.h"

class PosDatabase;

// What the customer form asks to be created.
struct CustomerDraft {
    QString name;
    std::optional<QString> phone;
    std::optional<QString> town;
    std::optional<QString> address;
    std::optional<QString> ice;
    qint64 isParticulier = 1;
};

// Where the customer picker reads and writes customers. A creation is stored locally under a
// temporary id (900 000 000 and up, PosDatabase's) and queued for the ERP, and an edit is stored
// and queued; the ERP synchronisation takes the queue from there.
class CustomerDialogStore {
public:
    explicit CustomerDialogStore(PosDatabase& database);
    virtual ~CustomerDialogStore() = default;

    // May run on a worker thread; throws what the database throws.
    virtual QList<Customer> search(const QString& text);
    // The customer as stored now; none when its row is gone (the ERP re-keyed it). Throws what
    // the database throws.
    virtual std::optional<Customer> customerById(qint64 id);
    // Stores the customer (balance, credit limit and points 0, not wholesale, town "" when
    // blank) and queues its creation; returns it with its id.
    virtual Customer createCustomer(const CustomerDraft& draft);
    // Writes the local fields that the ERP does not keep (credit limit, wholesale flag).
    virtual void updateLocalTerms(const Customer& customer);
    // Stores what the form edits of the customer (the balance, the points and the e-mail are
    // left as stored: payments and sales move them while the form is open) and queues its
    // update; returns the customer as stored. Throws kRenumbered when its row is gone.
    virtual Customer updateCustomerAndSync(const Customer& customer);
    static constexpr const char* kRenumbered = "cette fiche a changé de numéro entre-temps (synchronisée avec l'ERP). Rouvrez la liste "
                                               "des clients et modifiez-la à nouveau.";
    // One entry of the audit journal, through the database's journal writer; never throws.
    void recordAudit(const QString& action, const QString& details, const QString& userName,
        const AuditLogOptions& options = AuditLogOptions());

private:
    PosDatabase& _database;
};
