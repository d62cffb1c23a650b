// The restaurant follow-up of a paid sale: kitchen orders already sent, the lines never sent,
// billiard sessions, the table and the next ticket.

#include "views/widgets/payment_dialog.h"

#include <algorithm>
#include <exception>

#include <QUuid>

#include "core/database/pos_database.h"
#include "core/database/kitchen_store.h"
#include "core/database/hospitality_store.h"
#include "core/hardware/hospitality_tokens.h"
#include "core/hardware/print_queue_service.h"
#include "core/hardware/printer_service.h"
#include "providers/billiard_provider.h"
#include "providers/cart_provider.h"
#include "providers/restaurant_provider.h"
#include "providers/settings_provider.h"
#include "utils/log.h"

namespace {

std::optional<QString> trimmedOrNone(const std::optional<QString>& text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text->trimmed();
}

int courseRank(CourseType course)
{
    switch (course) {
    case CourseType::drinks:
        return 0;
    case CourseType::starter:
        return 1;
    case CourseType::main:
        return 2;
    case CourseType::side:
        return 3;
    case CourseType::dessert:
        return 4;
    }
    return 2;
}

void printStation(const KitchenOrder& order, KitchenStation station, const SaleOrder& sale, PaperSizeWidth width)
{
    const QString display = kitchenStationDisplayName(station);
    const QString orderRef = sale.localRef + QStringLiteral(" (") + order.orderNumber + u')';
    PrinterService& printer = PrinterService::instance();
    QFuture<PrinterResult> future = printer.printKitchenTicket(order, enumName(station), std::nullopt, width);
    // Station prints are not waited for: their failures go to the retry queue when they end.
    future.then(&printer, [order, station, display, orderRef, width](const PrinterResult& result) {
        if (result.success)
            return;
        // The printer's own hand-back names the station's printer: a queued "Cuisine (...)"
        // is no printer the retry can reach, and it fell back to the cash desk's spooler,
        // which printed the ticket there and marked it done while the kitchen never had it.
        if (!result.unprinted.empty()) {
            PrintQueueService::instance().queueUnprinted(result, orderRef);
            return;
        }
        PrinterService& p = PrinterService::instance();
        const QByteArray bytes = PrinterService::generateKitchenTicketBytes(order, width, enumName(station), {}, p.kitchenSettings());
        if (bytes.isEmpty())
            return;
        const QString target = result.destination && !result.destination->trimmed().isEmpty() ? result.destination->trimmed()
                                                                                              : QStringLiteral("Cuisine (") + display + u')';
        PrintQueueService::instance().enqueueFailedJob(bytes, QStringLiteral("kitchen"),
                                                       result.errorMessage.value_or(QStringLiteral("Imprimante cuisine indisponible (") + display + u')'),
                                                       orderRef, target);
    });
}

} // namespace

QString saleRecordedWithWarnings(const QString& localRef, const QStringList& warnings)
{
    return QStringLiteral("Vente ") + localRef + QStringLiteral(" enregistrée. Attention : ") + warnings.join(QStringLiteral(" ; "));
}

std::optional<QString> PostPaymentKitchenDispatchResult::hospitalityConfirmationMessage() const
{
    if (!tableId && !createdOrders.isEmpty())
        return QStringLiteral("Commande ") + orderNumber + (showOnTv ? QStringLiteral(" payée — envoyée en Cuisine & TV") : QStringLiteral(" payée — envoyée en Cuisine"));
    if (hasPreservedTableOrders()) {
        const QString name = tableName && !tableName->trimmed().isEmpty() ? tableName->trimmed() : orderNumber;
        return QStringLiteral("Table ") + name + QStringLiteral(" encaissée — suivi maintenu en Cuisine");
    }
    return std::nullopt;
}

PostPaymentKitchenDispatchResult PaymentDialog::dispatchPostPaymentHospitalityWorkflow(const PostPaymentInputs& in)
{
    PostPaymentKitchenDispatchResult result;
    const std::optional<QString> tableId = trimmedOrNone(in.tableId);
    const std::optional<QString> tableName = trimmedOrNone(in.tableName);
    const std::optional<QString> callNumber = trimmedOrNone(in.callNumber);
    result.tableId = tableId;
    result.tableName = tableName;
    QString orderNumber = QStringLiteral("#%1").arg(in.sale.dailyCallNumber.value_or(1), 3, 10, QLatin1Char('0'));
    if (tableId && tableName)
        orderNumber = *tableName;
    else if (!tableId && callNumber)
        orderNumber = *callNumber;
    result.orderNumber = orderNumber;
    if (!in.settings)
        return result;
    const SettingsProvider& settings = *in.settings;
    PosDatabase& db = PosDatabase::instance();
    const bool keep = settings.keepKitchenOrderAfterPayment();

    if (!tableId && callNumber) {
        try {
            if (keep)
                result.markedPaidCount = db.kitchen().markKitchenOrdersPaidForOrderNumber(orderNumber, in.sale.dailyCallNumber, in.sale.id, in.tabId);
            else
                db.kitchen().cancelActiveKitchenOrdersForOrderNumber(orderNumber, in.sale.id, in.tabId);
        } catch (const std::exception& error) {
            kWarning("PaymentDialog") << (keep ? "markKitchenOrdersPaidForOrderNumber error:" : "cancelActiveKitchenOrdersForOrderNumber error:")
                                      << error.what();
        }
    } else if (tableId && keep) {
        try {
            result.markedPaidCount = db.kitchen().markKitchenOrdersPaidForTable(*tableId, in.sale.dailyCallNumber, in.sale.id);
        } catch (const std::exception& error) {
            kWarning("PaymentDialog") << "markKitchenOrdersPaidForTable error:" << error.what();
        }
    } else if (tableId) {
        // The table's earlier orders go now, before this payment sends its own: the release of
        // the table below must never cancel what was just sent and paid. A table freed takes
        // only its unpaid orders, as its release does: a dessert an earlier party paid for at
        // this table is still theirs to be served.
        try {
            if (settings.moveTableToCleaningAfterPay())
                db.kitchen().cancelActiveKitchenOrdersForTable(*tableId);
            else
                db.kitchen().cancelKitchenOrdersForTable(*tableId, QStringLiteral("Table libérée"));
        } catch (const std::exception& error) {
            kWarning("PaymentDialog") << "kitchen orders of the table not cancelled:" << error.what();
        }
    }

    const bool quickCash = settings.quickBarCashMode() && !settings.payFirstFastFoodMode() && !tableId;
    const bool sendNow = settings.isHospitalityMode() && !in.kitchenLines.isEmpty() && settings.autoSendToKitchenOnPayment() && !quickCash;
    result.showOnTv = tableId ? false : (in.serviceType == u"dineIn" ? settings.showDineInCounterOnTv() : true);

    if (sendNow) {
        QList<KitchenStation> stations;
        QHash<KitchenStation, QList<CartItem>> byStation;
        for (const CartItem& line : in.kitchenLines) {
            const KitchenStation station = HospitalityTokens::inferStationForProduct(line.product, line.course);
            if (!byStation.contains(station))
                stations.append(station);
            byStation[station].append(line);
        }
        const QDateTime started = QDateTime::currentDateTime();
        const StationPrinterConfigMap printers = settings.stationPrinters();
        for (KitchenStation station : stations) {
            KitchenOrder order;
            order.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            order.orderNumber = orderNumber;
            order.orderType = tableId && in.serviceType != u"delivery" ? QStringLiteral("dineIn") : in.serviceType;
            order.tableId = tableId;
            order.tableName = tableName;
            order.floorName = tableId ? trimmedOrNone(in.floorName) : std::nullopt;
            order.serverName = in.sale.cashierName;
            order.createdAt = started;
            order.status = KitchenStatus::pending;
            order.tentNumber = tableId ? std::nullopt : std::optional<QString>(orderNumber);
            order.generalNotes = in.isWalkIn ? std::nullopt : std::optional<QString>(QStringLiteral("Client: ") + in.customerName);
            order.guestCount = in.guestCount;
            order.station = station;
            order.isPaid = true;
            order.saleId = in.sale.id;
            order.dailyCallNumber = in.sale.dailyCallNumber;
            if (!in.tabId.trimmed().isEmpty())
                order.tabId = in.tabId;
            order.showOnTv = result.showOnTv;
            QList<CartItem> lines = byStation.value(station);
            std::stable_sort(lines.begin(), lines.end(), [](const CartItem& a, const CartItem& b) { return courseRank(a.course) < courseRank(b.course); });
            for (const CartItem& line : lines)
                order.items.push_back(KitchenOrderItem::fromCartLine(line, line.quantity, QUuid::createUuid().toString(QUuid::WithoutBraces), order.id, station));
            try {
                db.kitchen().saveKitchenOrder(order);
            } catch (const std::exception& error) {
                kWarning("PaymentDialog") << "Auto kitchen dispatch save error (" << enumName(station) << "):" << error.what();
                result.unsentStations << QStringLiteral("commande non envoyée au poste ") + kitchenStationDisplayName(station) + QStringLiteral(" (")
                        + QString::fromUtf8(error.what()) + u')';
                continue;
            }
            result.createdOrders.append(order);
            if (!settings.autoPrintKitchenTicketOnPayment())
                continue;
            StationPrinterConfig config;
            for (const auto& entry : printers)
                if (entry.first == enumName(station))
                    config = entry.second;
            if (!config.enabled || (config.usesMainReceiptPrinter() && settings.printMode() == u"disabled"))
                continue;
            printStation(order, station, in.sale, settings.printerWidth());
        }
    }

    if (tableId) {
        // Without the leisure add-on a game's time is never put on the check: the sale does not
        // hold it, and the game stays open, its time still owed.
        if (in.billiard && settings.billiardAddonEnabled()) {
            try {
                QStringList paidLines;
                for (const CartItem& line : in.sale.items) {
                    if (line.lineId)
                        paidLines << *line.lineId;
                }
                in.billiard->markSessionBilledForTable(*tableId, in.sale.localRef, paidLines);
            } catch (const std::exception& error) {
                kWarning("PaymentDialog") << "billiard billing skipped:" << error.what();
            }
        }
        // A game still running there was started after the time this check paid (a tablet's
        // new game while the payment was open), or its time is not billed here at all (a
        // tablet's game on a till without the add-on): the table stays in service for it, and
        // only the paid check leaves. Freed, the next party at the table would pay its time.
        std::optional<BilliardSession> game =
            in.billiard && settings.billiardAddonEnabled() ? in.billiard->sessionForTable(*tableId) : std::nullopt;
        // A game that cannot be read may still be running: the table stays in service as for
        // one that runs, rather than be freed with its time unpaid.
        bool gameUnread = false;
        try {
            if (!game || !game->isOpen())
                game = db.hospitality().getOpenBilliardSessionForTable(*tableId);
        } catch (const std::exception& error) {
            kWarning("PaymentDialog") << "open game unread, the table stays in service:" << error.what();
            gameUnread = true;
        }
        try {
            if (gameUnread || (game && game->isOpen())) {
                TableStatusChange change;
                change.total = 0.0;
                db.hospitality().updateTableStatus(*tableId, TableStatus::occupied, change);
                db.hospitality().deleteOpenOrderTabByTableId(*tableId);
            } else if (settings.moveTableToCleaningAfterPay()) {
                if (in.restaurant)
                    in.restaurant->updateTableStatus(*tableId, TableStatus::paidCleaning);
                else
                    db.hospitality().updateTableStatus(*tableId, TableStatus::paidCleaning);
                db.hospitality().deleteOpenOrderTabByTableId(*tableId);
            } else if (in.restaurant) {
                in.restaurant->clearTable(*tableId, false);
            } else {
                db.hospitality().clearTable(*tableId, false);
            }
            if (in.restaurant && in.restaurant->selectedTable() && in.restaurant->selectedTable()->id == *tableId)
                in.restaurant->selectTable(std::nullopt);
        } catch (const std::exception& error) {
            kWarning("PaymentDialog") << "table release skipped:" << error.what();
        }
    }

    if (settings.isHospitalityMode() && in.cart) {
        const OrderTab next = in.cart->activeTab();
        if (next.isTableOrder() && in.restaurant) {
            if (const std::optional<RestaurantTable> table = in.restaurant->findTableById(*next.tableId))
                in.restaurant->selectTable(table);
        } else if ((settings.isFastFoodMode() || settings.payFirstFastFoodMode()) && next.items.isEmpty() && !next.isTableOrder()) {
            const QString wanted = tableId ? QStringLiteral("takeaway") : in.serviceType;
            if (!next.callNumber || next.callNumber->isEmpty() || next.serviceType != wanted)
                in.cart->openOrSwitchToCounterTab(wanted);
        }
    }
    return result;
}
