#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include "app/models/pos_user.h"
#include "core/hardware/printer_result.h"
#include "core/network/mesh_http.h"
#include "models/kitchen_order.h"
#include "models/sale_order.h"
#include "models/table_access_policy.h"
#include "models/waiter_pay_config.h"

class LanMeshService;
class PosDatabase;
class StationSettings;

// What the waiter and kitchen-screen procedures read of the station's settings, as one value
// taken when a request starts. Without the station's settings (tools, tests of the network
// alone) every value is its built-in default.
struct WaiterStationSettings {
    TableAccessConfig tableAccess;
    WaiterPayConfig waiterPay;
    bool hospitalityMode = true;
    bool vatDisabled = false;
    bool removeVatForPassager = false;
    bool useServiceChannelVat = false;
    double dineInVatRate = 10.0;
    double defaultVatRate = 20.0;
    qint64 defaultClientId = 0;
    bool preventNegativeInventory = false;
    bool keepKitchenOrderAfterPayment = true;
    bool moveTableToCleaningAfterPay = false;
    bool kitchenAutoPrint = true;
    bool autoPrintReceiptAfterSale = false;
    bool secondaryTillViaMaster = false;
    QString currencySymbol = QStringLiteral("DH");
    std::function<bool(std::optional<qint64>, const QString&)> passager;

    bool isVatDisabledForCustomer(std::optional<qint64> customerId, const QString& customerName) const;
    // The rate a dine-in line is taxed at: 0 when VAT is off for the customer, the dine-in
    // channel's rate when the venue taxes by channel, else the line's own rate.
    double dineInRate(double productRate, std::optional<qint64> customerId = std::nullopt, const QString& customerName = QString()) const;
};

// A waiter's session: who typed the PIN, on which device, until when.
struct WaiterSession {
    qint64 userId = 0;
    QString deviceId;
    QDateTime expiresAt;
};

// The master's side of the waiter tablets and kitchen screens that outlives one request: the
// collaborators the start-up hands in (settings, store supervisor PIN, printers, ERP push), the
// signing key of waiter sessions and the tables an operation is running on.
//
// Lives on the store network's thread, as a child of the service (one per service).
class WaiterStation : public QObject {
    Q_OBJECT

public:
    struct Services {
        StationSettings* settings = nullptr;
        // The store supervisor PIN (not a user's); none: the store has none.
        std::function<bool(const QString& pin)> verifySupervisorPin;
        // The station code sales carry; none: "C01".
        std::function<QString()> stationCode;
        // Printers of the master; none: nothing prints and the answer says so.
        std::function<QFuture<PrinterResult>(const SaleOrder& sale)> printReceipt;
        std::function<QFuture<PrinterResult>(const SaleOrder& sale, int guestCount, const QString& tableText)> printPreBill;
        std::function<QFuture<PrinterResult>(const KitchenOrder& order, const std::optional<QString>& stationName)> printKitchenTicket;
        // Starts the ERP push of pending sales without waiting for it.
        std::function<void()> pushPendingSales;
        // How long a session lasts after its PIN login, and how long an answer waits for a printer.
        int sessionSeconds = 2 * 60 * 60;
        int printWaitMs = 8000;
    };

    // The station object of the service, created with no collaborators at the first call.
    static WaiterStation& of(LanMeshService& mesh);
    explicit WaiterStation(LanMeshService& mesh);

    void setServices(Services services) { _services = std::move(services); }
    const Services& services() const { return _services; }
    LanMeshService& mesh() const { return _mesh; }
    PosDatabase& database() const;
    WaiterStationSettings settings() const;
    bool verifySupervisorPin(const QString& pin) const;
    QString stationCode() const;

    // ----- waiter sessions ------------------------------------------------------------------
    // Signed with a key drawn when the station object is made and never stored, so a session
    // ends at the latest when the master restarts. The text carries no PIN.
    QString issueSession(qint64 userId, const QString& deviceId) const;
    std::optional<WaiterSession> verifySession(const QString& token) const;
    static constexpr const char* kSessionHeader = "x-kavri-waiter-session";

    // ----- tables at work -------------------------------------------------------------------
    // Held while one request changes a table, so that a request of the same table arriving
    // while the first waits (a printer, a nested event loop) is refused instead of interleaved.
    class TableLock {
    public:
        TableLock(WaiterStation& station, QStringList ids);
        TableLock(const TableLock&) = delete;
        TableLock& operator=(const TableLock&) = delete;
        ~TableLock();

    private:
        WaiterStation& _station;
        QStringList _ids;
    };
    // None when one of the tables is already at work.
    std::unique_ptr<TableLock> tryLockTables(const QStringList& tableIds);
    static MeshHttpResponse tableBusyResponse();

    // ----- printing -------------------------------------------------------------------------
    // The result of a print, waited for at most printWaitMs; none when no printer is given.
    // Throws std::runtime_error when the printer does not answer in time.
    std::optional<PrinterResult> waitForPrint(const QFuture<PrinterResult>& future) const;

private:
    LanMeshService& _mesh;
    Services _services;
    QByteArray _sessionKey;
    QSet<QString> _busyTables;
};
