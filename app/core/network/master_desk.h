#pragma once

#include <QFuture>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

#include "core/hardware/printer_result.h"
#include "core/network/mesh_http.h"
#include "models/cart_item.h"
#include "models/kitchen_order.h"

class LanMeshService;
class PosDatabase;
class StationSettings;

// What the master's kiosk, leisure-table, void and sold-out procedures need of the station
// beyond its database: the daily call counter, the store supervisor PIN, the printers and the
// ERP push, handed in by the start-up; and the rules they share (VAT of a service channel,
// who may authorise with a PIN). Without collaborators, nothing prints, the store has no
// supervisor PIN and the call counter lives in the service's preference store.
//
// A child of the service (one per service); lives on its thread.
class MasterDesk : public QObject {
    Q_OBJECT

public:
    struct Services {
        std::function<std::optional<qint64>()> nextDailyCallNumber;
        std::function<bool(const QString& pin)> verifySupervisorPin;
        std::function<QFuture<PrinterResult>(const KitchenOrder& order, const std::optional<QString>& stationName)> printKitchenTicket;
        std::function<QFuture<PrinterResult>(const KitchenOrder& order, const QString& reason)> printKitchenVoidTicket;
        std::function<QFuture<PrinterResult>(const QString& orderCode, const std::vector<CartItem>& lines, const QString& callNumber,
            const QString& serviceLabel, const QString& paymentLabel, double total, const std::optional<QString>& tableTent)>
            printKioskTicket;
        std::function<void()> pushPendingSales;
    };

    static MasterDesk& of(LanMeshService& mesh);
    void setServices(Services services) { _services = std::move(services); }
    const Services& services() const { return _services; }
    LanMeshService& mesh() const { return _mesh; }
    PosDatabase& database() const;
    StationSettings* settings() const;

    // The next call number of the day; none when the counter cannot be stored.
    std::optional<qint64> nextDailyCallNumber();
    // VAT off for the whole shop, or for the walk-in customer when the shop says so.
    bool isVatDisabledForCustomer(std::optional<qint64> customerId, const QString& customerName = QString()) const;
    // The rate of a line sold on a service channel ("dineIn", "takeaway", "delivery"): 0 when
    // VAT is off for the customer, the channel's rate when the venue taxes by channel, else the
    // article's own rate.
    double vatRateForServiceChannel(const QString& serviceType, double productVatRate, std::optional<qint64> customerId = std::nullopt,
        const QString& customerName = QString()) const;

    // ----- PINs typed on a satellite --------------------------------------------------------
    // Every PIN counts against the caller address's lockout scope ("lan:" + address).
    struct PinCheck {
        bool authorized = false;
        QString supervisorName;
        QString role;
        // The locked answer, when the scope is (or has just become) locked.
        std::optional<MeshHttpResponse> locked;
        int remainingAttempts = 5;
    };
    // The locked answer when the caller's scope is locked now.
    std::optional<MeshHttpResponse> lockedAnswer(const MeshHttpRequest& request);
    // An active, unlocked user with a supervising role or one of the permissions whose PIN it
    // is (first in the store's order), else the store supervisor PIN ("Superviseur"). A refusal
    // records a failure for the scope, an acceptance clears its failures.
    PinCheck authorizeSupervisor(const MeshHttpRequest& request, const QString& pin, const QStringList& permissions);

    // Follows a print started for an answer: the answer does not wait for it (a slow printer
    // never holds a satellite, and a handler never runs a nested event loop); a failure is
    // logged and changes nothing.
    // For a print nobody waits on to its end (a tablet's, a kiosk's, one an answer stopped
    // waiting for): logs a failure and keeps what did not print in the failed-print queue.
    void followPrint(const QFuture<PrinterResult>& future, const QString& what, const QString& orderRef);

private:
    explicit MasterDesk(LanMeshService& mesh);

    LanMeshService& _mesh;
    Services _services;
};
