/*
 * Settles a restaurant table's whole check from a waiter's device: one POST becomes one stored
 * sale and a JSON answer. Registration ties a single shared handler to two paths, and each request
 * runs through it in a fixed order: replay of a kept answer, permission and table guards, amounts,
 * one atomic write, then the follow-up work. Until the write succeeds a problem is answered with a
 * refusal; after it, kitchen and printer failures are only logged, because the money is already
 * booked. The totals are worked out once and reused for the sale, the audit entry and the answer,
 * so the three agree.
 */
#include "core/network/waiter_routes.h"

#include <QUuid>

#include <algorithm>
#include <exception>

#include "core/database/catalog_store.h"
#include "core/database/hospitality_store.h"
#include "core/database/kitchen_store.h"
#include "core/database/pos_database.h"
#include "core/database/sale_exceptions.h"
#include "core/database/sale_write_options.h"
#include "core/database/sales_store.h"
#include "core/database/shifts_store.h"
#include "core/network/lan_mesh_service.h"
#include "core/network/waiter_frame.h"
#include "core/network/waiter_station.h"
#include "models/billiard_session.h"
#include "models/split_share_lines.h"
#include "utils/json_text.h"
#include "utils/log.h"
#include "utils/money.h"
#include "utils/rounding.h"

using namespace WaiterFrame;

namespace {

// Names the route and also forms part of the lookup for kept answers. The read at the start of pay
// and the store at its end must use the same value, or a retry would not find its first answer.
const QString kRoute = QStringLiteral("waiter_table_pay");

// A member that must be a number when present; none when absent. `bad` is set for text.
std::optional<double> amount(const QVariantMap& body, const QString& key, bool& bad)
{
    // A missing member and an explicit JSON null are treated alike: the caller applies its own
    // default.
    const QVariant value = body.value(key);
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    // Numeric text such as "12.50" is refused rather than converted. The flag is only ever raised
    // here, never cleared, so one flag can serve several calls in a row.
    if (value.typeId() != QMetaType::Double && value.typeId() != QMetaType::Int && value.typeId() != QMetaType::LongLong) {
        bad = true;
        return std::nullopt;
    }
    return value.toDouble();
}

// Used for the texts people read, in refusals and the audit entry; the JSON answer carries the
// plain numbers.
QString twoDecimals(double value)
{
    return Rounding::fixedText(value, 2);
}

// One instance serves every request, so it keeps nothing about a payment in its members; all such
// state lives in the locals of pay.
class Handler {
public:
    explicit Handler(LanMeshService& mesh)
        : _mesh(mesh)
    {
    }

    MeshHttpResponse pay(const MeshHttpRequest& request, const Lease& lease)
    {
        WaiterStation& station = WaiterStation::of(_mesh);
        PosDatabase& database = station.database();
        QVariantMap body = bodyOf(request);
        // Without a lease the device id is empty. The same string is used again when the answer is
        // kept.
        const QString device = lease ? lease->deviceId : QString();
        QString key = request.headerText("x-idempotency-key");
        // The header wins over the body member when both are sent.
        if (key.isEmpty())
            key = text(body, QStringLiteral("idempotency_key"));
        // This runs before the permission and table checks on purpose: after a successful payment
        // the tab is gone, so a retry would otherwise be refused instead of getting its first
        // answer. A stored text that does not parse to an object is ignored and the request is
        // handled as new.
        if (!key.isEmpty()) {
            const std::optional<QString> stored = database.sales().getIdempotentResponse(key, device, kRoute);
            bool ok = false;
            const QVariant previous = stored ? JsonText::parse(stored->toUtf8(), &ok) : QVariant();
            if (ok && previous.typeId() == QMetaType::QVariantMap)
                return MeshHttpResponse::json(200, previous);
        }

        // A local copy, so one payment sees the same settings from start to end; config refers
        // into it and must not outlive it.
        const WaiterStationSettings settings = station.settings();
        const WaiterPayConfig& config = settings.waiterPay;
        if (!config.waiterPayEnabled)
            return MeshHttpResponse::refusal(403, QStringLiteral("WAITER_PAY_DISABLED"),
                QStringLiteral("L'encaissement depuis Kavri Waiter est désactivé dans les paramètres de la caisse principale."));
        const QString tableId = text(body, QStringLiteral("table_id"));
        if (tableId.isEmpty())
            return MeshHttpResponse::refusal(400, QStringLiteral("TABLE_ID_REQUIRED"), QStringLiteral("table_id requis."));
        const auto who = caller(station, request, lease);
        // The result holds either a ready refusal or the identified caller. The reference taken
        // below points into it, so it has to stay alive until pay returns.
        if (const auto* refused = std::get_if<MeshHttpResponse>(&who))
            return *refused;
        const Caller& waiter = std::get<Caller>(who);
        QString method = text(body, QStringLiteral("payment_method")).toLower();
        // An absent method means cash, and "mixed" is another word for "split"; the answer reports
        // the normalised word.
        if (method.isEmpty())
            method = QStringLiteral("cash");
        if (method == QLatin1String("mixed"))
            method = QStringLiteral("split");
        // Only these three words get past this check. The amount branches further down rely on
        // that: their last else is taken to be cash without looking again.
        const bool knownMethod = method == QLatin1String("cash") || method == QLatin1String("card") || method == QLatin1String("split");
        if (!knownMethod || !config.isMethodAllowed(method))
            return MeshHttpResponse::refusal(403, QStringLiteral("PAYMENT_METHOD_DISABLED"),
                QStringLiteral("Ce moyen de paiement (") + method + QStringLiteral(") n'est pas autorisé sur Kavri Waiter."));

        // The same rule is applied twice: to the waiter, and to the supervisor whose PIN is
        // offered in the waiter's place.
        const auto collects = [](const PosUser& user) { return user.isAdmin() || user.isManager() || user.permissions.collectPaymentOnWaiter; };
        // The supervisor's PIN is asked for the right to take payment only where the waiter lacks
        // it; otherwise it is left whole for the table's own lock, which it may open.
        if (!config.waiterPayAllowAllWaiters && !collects(waiter.user)) {
            // A filled locked member is a complete response and goes out as it stands; no
            // authoriser means the PIN gave no one entitled to collect.
            const SupervisorCheck supervisor = checkSupervisorPin(station, request, text(body, QStringLiteral("supervisor_pin")), collects);
            if (supervisor.locked)
                return *supervisor.locked;
            if (!supervisor.authoriser)
                return MeshHttpResponse::refusal(403, QStringLiteral("PERMISSION_DENIED"),
                    QStringLiteral("Permission requise : ce profil serveur n'est pas autorisé à encaisser depuis Kavri Waiter."));
        }

        const std::optional<RestaurantTable> table = database.hospitality().getTable(tableId);
        if (!table)
            return MeshHttpResponse::refusal(404, QStringLiteral("TABLE_NOT_FOUND"), QStringLiteral("Table introuvable (") + tableId + QStringLiteral(")."));
        if (std::optional<MeshHttpResponse> refused = enforceTableAccessGuard(station, request, body, *table, waiter))
            return *refused;
        // A second payment of this table while the first waits for its printer is refused here;
        // a payment from anywhere else is refused by the version check of the sale's write.
        const auto busy = station.tryLockTables({tableId});
        // Despite its name, the variable is set when the lock was obtained. It is held until pay
        // returns, so it also covers the wait for the printer.
        if (!busy)
            return WaiterStation::tableBusyResponse();
        if (config.waiterPayRequireOpenShift && !database.shifts().getActiveShift())
            return MeshHttpResponse::refusal(409, QStringLiteral("SHIFT_REQUIRED"),
                QStringLiteral("Aucune session de caisse (Shift) ouverte sur le Master POS. Ouvrez la caisse avant d'encaisser."));

        const std::optional<QVariantMap> tab = database.hospitality().getOpenOrderTabForTable(tableId);
        const qint64 storedVersion = tabVersion(tab);
        const qint64 baseVersion = integer(body.value(QStringLiteral("base_version"))).value_or(0);
        // Compared only when both versions are positive. With base 7 and stored 9 the tablet gets
        // a 409 carrying 9; a request without base_version skips this test but is still covered by
        // the version given to the write.
        if (baseVersion > 0 && storedVersion > 0 && baseVersion != storedVersion)
            return modified(storedVersion);
        // The tab the tablet saw is gone: the table was paid or moved on another station.
        if (baseVersion > 0 && !tab)
            return modified(0);

        // Read once, so the game's amount, its receipt label and the sale's creation time all
        // refer to the same moment.
        const QDateTime now = QDateTime::currentDateTime();
        QList<CartItem> lines = tabLines(database, tab);
        std::optional<BilliardSession> session;
        // Takes the first active or paused game of this table; sessions in another state are
        // passed over.
        for (const BilliardSession& open : database.hospitality().getOpenBilliardSessions()) {
            if (open.tableId == tableId && (open.status == BilliardSessionStatus::active || open.status == BilliardSessionStatus::paused)) {
                session = open;
                break;
            }
        }
        // Stays zero without a session, which is why the block below may dereference the session
        // once the amount is above the tolerance.
        const double billiard = session ? session->calculateCurrentAmount(now) : 0.0;
        // Leisure time and waiter-paid lines are taxed at the station's rate of the dine-in
        // channel, nothing when VAT is off.
        const double rate = settings.dineInRate(settings.defaultVatRate);
        if (billiard > Money::kTolerance) {
            // The tab may already hold a time line of this running game. It is removed before the
            // fresh one is added, or the same time would be charged twice.
            const qint64 synthetic = session->timeArticleId();
            // An earlier game's time, billed when it was stopped, stays on the check.
            lines.erase(std::remove_if(lines.begin(), lines.end(),
                            [&](const CartItem& line) {
                                // All three tests must hold: same article, really a time line, and
                                // owned by this session. The last one spares the line of an
                                // earlier game with the same article id.
                                return line.product.id == synthetic && BilliardSession::isTimeLine(line.product.id, line.product.ref)
                                    && session->ownsTimeLine(line.lineId);
                            }),
                lines.end());
            Product product;
            product.id = synthetic;
            product.ref = QStringLiteral("BILLARD-") + table->name;
            product.label = session->buildReceiptLineLabel(now);
            product.priceTtc = billiard;
            // Takes the tax out of a price that includes it: 24.00 at 20 % gives 24.00 / 1.20 =
            // 20.00. At rate 0 both prices are equal.
            product.priceHt = rate > 0 ? billiard / (1.0 + rate / 100.0) : billiard;
            product.vatRate = rate;
            product.stockReel = 999;
            product.isService = 1;
            product.category = QStringLiteral("Billard & Loisirs");
            CartItem::Init init;
            init.customUnitPriceTtc = billiard;
            // Equals the line's quantity of 1, so the time counts as already sent and leaves
            // nothing for the kitchen.
            init.sentToKitchenQty = 1;
            init.lineId = session->timeLineId();
            lines << CartItem(product, 1, init);
        }
        // Tested after the game's line is added, so a table with a game and no articles can still
        // be paid.
        if (lines.isEmpty())
            return MeshHttpResponse::refusal(400, QStringLiteral("EMPTY_TABLE"), QStringLiteral("Aucun article ou session billard à encaisser sur cette table."));

        // A negative stored value counts as nothing paid. With lines of 60.00 and 20.00 already
        // taken, a deduction of 20.00 leaves 40.00 to pay; with 70.00 taken it is capped at 60.00,
        // so the check never drops below zero through it.
        const double paidBefore = tab ? std::max(0.0, tab->value(QStringLiteral("paid_partial_amount")).toDouble()) : 0.0;
        // What the till already took in equal shares or free amounts is taken off at the check's
        // own rates, as the till's closing part does: without it those guests would pay again.
        if (paidBefore > Money::kTolerance)
            lines << SplitShareLines::of(lines, -std::min(paidBefore, totalTtc(lines)), QStringLiteral("Acomptes déjà encaissés"));

        // Either setting is enough to record the sale without VAT: the total before tax then
        // equals the total paid.
        const bool exempt = settings.vatDisabled || settings.removeVatForPassager;
        const double total = Rounding::cents(totalTtc(lines));
        const double totalWithoutTax = exempt ? total : Rounding::cents(totalHt(lines));
        // VAT is the difference of two rounded totals, not a sum of its own, so the parts add up
        // to the cent: 40.00 at 20 % gives 33.33 before tax and 6.67 VAT.
        const double vat = exempt ? 0.0 : std::max(0.0, Rounding::cents(total - totalWithoutTax));
        // Shared by the four reads below and tested once after them. Text in any of these members
        // refuses the request, even one the chosen method does not use.
        bool badAmount = false;
        const std::optional<double> tipGiven = amount(body, QStringLiteral("tip_amount"), badAmount);
        const std::optional<double> paidGiven = amount(body, QStringLiteral("amount_paid"), badAmount);
        const std::optional<double> cashGiven = amount(body, QStringLiteral("cash_amount"), badAmount);
        const std::optional<double> cardGiven = amount(body, QStringLiteral("card_amount"), badAmount);
        if (badAmount)
            return MeshHttpResponse::refusal(400, QStringLiteral("INVALID_AMOUNT"), QStringLiteral("Montant invalide : les montants doivent être des nombres."));
        // The tip is recorded beside the sale: it is not in the total, and neither the sufficiency
        // check nor the change takes it into account. A negative tip becomes 0, as does any tip
        // when tips are switched off.
        const double tip = config.waiterPayEnableTips ? Rounding::cents(std::clamp(tipGiven.value_or(0.0), 0.0, 100000.0)) : 0.0;

        double paid = 0;
        double cash = 0;
        double card = 0;
        double change = 0;
        PaymentMethodType type = PaymentMethodType::cash;
        if (method == QLatin1String("card")) {
            type = PaymentMethodType::card;
            // A card payment is booked for exactly the total; amounts sent by the tablet play no
            // part and there is no change.
            paid = card = total;
        } else if (method == QLatin1String("split")) {
            type = PaymentMethodType::split;
            const double cashPart = Rounding::cents(std::clamp(cashGiven.value_or(0.0), 0.0, 1000000.0));
            const double cardPart = Rounding::cents(std::clamp(cardGiven.value_or(0.0), 0.0, 1000000.0));
            paid = Rounding::cents(cashPart + cardPart);
            // The tolerance keeps a tiny floating-point difference from refusing an exact payment.
            if (paid + Money::kTolerance < total)
                return insufficient(QStringLiteral("Montant insuffisant ("), paid, total, settings.currencySymbol);
            // Change is given in cash only, so the card part may not exceed the check.
            if (cardPart > total + Money::kTolerance)
                return MeshHttpResponse::refusal(400, QStringLiteral("INVALID_CARD_AMOUNT"),
                    QStringLiteral("Le montant carte ne peut pas dépasser le total TTC de la note."));
            card = Rounding::cents(std::clamp(cardPart, 0.0, total));
            // Cash is what stays in the drawer, not what was handed over. For a total of 50.00
            // with 40.00 cash and 20.00 card: paid 60.00, card 20.00, cash 30.00, change 10.00.
            // Cash and card thus add up to the total.
            cash = Rounding::cents(std::clamp(total - card, 0.0, total));
            change = Rounding::cents(std::max(0.0, paid - total));
        } else {
            // Falls back from amount_paid to cash_amount, then to the exact total, so a request
            // without amounts means the guest paid to the cent.
            paid = Rounding::cents(std::clamp(paidGiven.value_or(cashGiven.value_or(total)), 0.0, 1000000.0));
            if (paid + Money::kTolerance < total)
                return insufficient(QStringLiteral("Montant espèces insuffisant ("), paid, total, settings.currencySymbol);
            // As in a split, the change is left out: 50.00 handed over for 37.50 books 37.50 cash
            // and 12.50 change.
            cash = total;
            change = Rounding::cents(std::max(0.0, paid - total));
        }
        // A card taken on the tablet's own terminal: its authorisation number is kept with the
        // sale; without one the sale is marked for the manager to check against the terminal.
        QString authorisation = text(body, QStringLiteral("tpe_auth_number"));
        if (authorisation.isEmpty())
            authorisation = text(body, QStringLiteral("card_auth_number"));
        // Depends on the card share, so a split whose card part is 0 is not marked.
        const bool reconcile = Money::isPositive(card) && authorisation.isEmpty();

        // The name falls back from the user to the table's waiter and then to the device; it ends
        // up on the sale, in the audit entry and in the answer.
        QString waiterName = waiter.user.name.trimmed();
        if (waiterName.isEmpty())
            waiterName = table->waiterName.value_or(QString()).trimmed();
        if (waiterName.isEmpty())
            waiterName = waiter.deviceName;

        SaleOrder sale;
        // The id is made here rather than by the store, since the kitchen orders, the audit entry
        // and the answer all refer to the sale by it.
        sale.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        sale.createdAt = now;
        // Ids below 1 are stored as 0.
        sale.customerId = settings.defaultClientId >= 1 ? settings.defaultClientId : 0;
        sale.customerName = QStringLiteral("Table ") + table->name;
        sale.items = lines;
        sale.totalHt = totalWithoutTax;
        sale.totalVat = vat;
        sale.totalTtc = total;
        sale.paymentMethod = type;
        sale.amountPaid = paid;
        sale.changeGiven = change;
        sale.cashAmount = cash;
        sale.cardAmount = card;
        // An authorisation number sent with a pure cash payment is dropped.
        if (Money::isPositive(card) && !authorisation.isEmpty())
            sale.tpeAuthNumber = authorisation;
        if (reconcile)
            sale.paymentMetaJson = QString::fromUtf8(JsonText::write(QVariantMap {
                {QStringLiteral("card_reconciliation_required"), true}, {QStringLiteral("card_source"), QStringLiteral("waiter_tablet")}}));
        sale.cashierName = QStringLiteral("Serveur · ") + waiterName;
        sale.orderType = QStringLiteral("dineIn");
        sale.tableId = table->id;
        sale.tableName = table->name;
        sale.waiterName = waiterName;
        sale.guestCount = std::max<qint64>(1, table->guestCount);
        sale.tipAmount = tip;
        sale.stationCode = station.stationCode();

        HospitalityStore::WaiterTablePayment write;
        write.sale = sale;
        write.tableId = tableId;
        // Left unset when the table has no tab, for instance when only a game is being paid.
        if (tab)
            write.expectedTabVersion = storedVersion;
        // The session is passed on even when its amount is too small to have earned a line, so the
        // write still knows which game this payment concerns.
        if (session) {
            write.billiardSessionId = session->id;
            write.billiardAmount = billiard;
        }
        write.enforcePositiveStock = settings.preventNegativeInventory;
        write.moveTableToCleaning = settings.moveTableToCleaningAfterPay;
        try {
            const std::optional<QString> reference = database.hospitality().settleWaiterPaymentAtomic(write);
            // No reference means the sale was not settled. The tab is read again so that the
            // tablet receives the version it now has, not the one read earlier.
            if (!reference)
                return modified(tabVersion(database.hospitality().getOpenOrderTabForTable(tableId)));
            // The receipt, the audit entry and the answer all quote this reference, so it must be
            // set before any of them is built.
            sale.localRef = *reference;
        } catch (const InsufficientStockException& error) {
            return MeshHttpResponse::refusal(409, QStringLiteral("INSUFFICIENT_STOCK"), QString::fromStdString(error.what()));
        } catch (const OpenTabChangedError&) {
            // Another station paid or changed the table meanwhile: nothing was written.
            return modified(tabVersion(database.hospitality().getOpenOrderTabForTable(tableId)));
        }

        // The sale is written: from here on nothing may answer the waiter as if it were not.
        if (session)
            announceOpenGames(_mesh, database, "a waiter payment");
        // Depending on the setting, the table's kitchen orders are kept and marked paid with the
        // sale's id, or cancelled. An exception here must not reach the waiter, who could then
        // collect the money a second time.
        try {
            if (settings.keepKitchenOrderAfterPayment)
                database.kitchen().markKitchenOrdersPaidForTable(tableId, std::nullopt, sale.id);
            else
                database.kitchen().cancelKitchenOrdersForTable(tableId, QStringLiteral("Table encaissée"));
        } catch (const std::exception& error) {
            kWarning("LanMeshServer") << "Kitchen orders of a table paid by a waiter not updated:" << error.what();
        }

        bool printed = false;
        std::optional<QString> printMessage;
        const QVariant printWanted = body.value(QStringLiteral("print_receipt"));
        // Only a real boolean overrides the setting; a text such as "false" is ignored and the
        // station's default applies.
        const bool print = printWanted.typeId() == QMetaType::Bool ? printWanted.toBool() : config.waiterPayAutoPrintReceipt;
        if (print) {
            try {
                // Without a print service the result is empty and is reported like an unavailable
                // printer.
                const std::optional<PrinterResult> result
                    = station.services().printReceipt ? station.waitForPrint(station.services().printReceipt(sale)) : std::nullopt;
                printed = result && result->success;
                printMessage = printed ? result->destination.value_or(QStringLiteral("Ticket imprimé sur la caisse."))
                                       : (result ? result->errorMessage.value_or(QStringLiteral("Imprimante indisponible.")) : QStringLiteral("Imprimante indisponible."));
            } catch (const std::exception& error) {
                kWarning("LanMeshServer") << "Waiter payment receipt not printed:" << error.what();
                printMessage = QStringLiteral("Impression indisponible (réessayez depuis la caisse).");
            }
        }

        const QString methodText = method == QLatin1String("card") ? QStringLiteral("Carte") : method == QLatin1String("split") ? QStringLiteral("Mixte") : QStringLiteral("Espèces");
        // The parenthesis opened here is closed only after the optional tip and game parts, so
        // further amounts belong before that closing step.
        QString details = QStringLiteral("Table ") + table->name + QStringLiteral(" encaissée via Kavri Waiter · Réf ") + sale.localRef + QStringLiteral(" · ")
            + methodText + QStringLiteral(" (") + twoDecimals(total) + QLatin1Char(' ') + settings.currencySymbol;
        if (tip > 0)
            details += QStringLiteral(", pourboire ") + twoDecimals(tip);
        if (session && billiard > Money::kTolerance)
            details += QStringLiteral(", billard inclus ") + twoDecimals(billiard);
        details += QLatin1Char(')');
        if (reconcile)
            details += QStringLiteral(" · autorisation TPE absente, à rapprocher");
        database.recordAudit(QStringLiteral("waiter_table_pay"), details, waiterName,
            {.amount = total, .entityId = sale.id, .entityType = QStringLiteral("sale")});

        // Derived from the same setting that was given to the write, not read back from the table.
        const QString tableStatus = settings.moveTableToCleaningAfterPay ? QStringLiteral("paidCleaning") : QStringLiteral("free");
        JsonText::OrderedObject answer {
            {QStringLiteral("success"), true},
            {QStringLiteral("sale_id"), sale.id},
            {QStringLiteral("ticket_ref"), sale.localRef},
            {QStringLiteral("local_ref"), sale.localRef},
            {QStringLiteral("table_id"), tableId},
            {QStringLiteral("table_name"), table->name},
            {QStringLiteral("table_status"), tableStatus},
            {QStringLiteral("total_ttc"), total},
            {QStringLiteral("total_ht"), totalWithoutTax},
            {QStringLiteral("total_vat"), vat},
            {QStringLiteral("tip_amount"), tip},
            {QStringLiteral("amount_paid"), paid},
            {QStringLiteral("change_due"), change},
            {QStringLiteral("cash_amount"), cash},
            {QStringLiteral("card_amount"), card},
            {QStringLiteral("payment_method"), method},
            {QStringLiteral("card_reconciliation_required"), reconcile},
            {QStringLiteral("waiter_name"), waiterName},
            {QStringLiteral("printed"), printed},
        };
        // Present only when printing was wanted, so its absence tells the tablet that no print was
        // tried.
        if (printMessage)
            answer.append({QStringLiteral("print_message"), *printMessage});
        // True whenever a session went into the write, even if its amount was 0.
        answer.append({QStringLiteral("billiard_settled"), session.has_value()});
        answer.append({QStringLiteral("billiard_amount"), billiard});
        answer.append({QStringLiteral("message"), QStringLiteral("Table ") + table->name + QStringLiteral(" encaissée (") + sale.localRef + QStringLiteral(").")});
        const QVariant answerValue = QVariant::fromValue(answer);
        // Kept under the same key, device and route as the lookup at the top, so a retry gets this
        // answer instead of a second sale. It is stored after printing because it includes the
        // print result.
        _mesh._keepIdempotentResponse(key, answerValue, device, kRoute);

        announceStock(database, lines);
        _mesh.broadcastSnapshotAfter("a waiter payment");
        // Sales are pushed straight away only when this till does not go through the master and a
        // push service is set.
        if (!settings.secondaryTillViaMaster && station.services().pushPendingSales)
            station.services().pushPendingSales();
        return MeshHttpResponse::json(200, answerValue);
    }

private:
    // The version tells the tablet what the tab has become; 0 is sent when the tab it knew no
    // longer exists.
    static MeshHttpResponse modified(qint64 version)
    {
        return MeshHttpResponse::json(409, QVariant::fromValue(JsonText::OrderedObject {
            {QStringLiteral("success"), false},
            {QStringLiteral("error_code"), QStringLiteral("TABLE_MODIFIED")},
            {QStringLiteral("tab_version"), version},
            {QStringLiteral("message"), QStringLiteral("La note de la table a été modifiée sur un autre poste. Actualisation en cours…")},
        }));
    }

    // The start text must end with an opening parenthesis, as the closing one is added here:
    // "Montant insuffisant (" with 35 and 40 shows both amounts, the currency and ").".
    static MeshHttpResponse insufficient(const QString& start, double paid, double total, const QString& currency)
    {
        return MeshHttpResponse::refusal(400, QStringLiteral("INSUFFICIENT_AMOUNT"),
            start + twoDecimals(paid) + QStringLiteral(" / ") + twoDecimals(total) + QLatin1Char(' ') + currency + QStringLiteral(")."));
    }

    // Must run after the sale is written, since it reads each product's stock afresh. It sends one
    // event per line, so a product on two lines gives two events, each with its own quantity.
    void announceStock(PosDatabase& database, const QList<CartItem>& lines)
    {
        for (const CartItem& line : lines) {
            // Lines without a positive product id have no catalogue stock to announce.
            if (line.product.id <= 0)
                continue;
            // Caught per line, so one failed lookup or broadcast does not keep the remaining lines
            // from being announced.
            try {
                const std::optional<Product> product = database.catalog().getProductById(line.product.id);
                // The change is the negated quantity: 3 sold gives -3. A product no longer found
                // is still announced, with an empty stock value.
                _mesh.broadcastEvent(QStringLiteral("STOCK_UPDATED"), QVariantMap {
                    {QStringLiteral("product_id"), line.product.id},
                    {QStringLiteral("ref"), line.product.ref},
                    {QStringLiteral("delta_qty"), -line.quantity},
                    {QStringLiteral("stock_reel"), product ? QVariant(product->stockReel) : QVariant()},
                });
            } catch (const std::exception& error) {
                kWarning("LanMeshServer") << "Stock change of a waiter payment not sent:" << error.what();
            }
        }
    }

    // Only a reference: the mesh service must outlive the handler and the route that holds it.
    LanMeshService& _mesh;
};

} // namespace

namespace WaiterPayRoute {

void registerOn(LanMeshService& mesh)
{
    // The route's callback captures this pointer, which keeps the handler alive after this
    // function returns.
    auto handler = std::make_shared<Handler>(mesh);
    // Both paths lead to the same handler and the same route name, so a retry sent to the other
    // path still finds the kept answer.
    mesh.registerRoute({kRoute, {"POST"}, MeshRoute::exact({QStringLiteral("/api/waiter/tables/pay"), QStringLiteral("/api/waiter/table/pay")}),
        MeshRoute::Access::lease, {MeshPeerKind::secondaryPos, MeshPeerKind::waiter},
        [handler](const MeshHttpRequest& request, const Lease& lease) { return handler->pay(request, lease); }});
}

} // namespace WaiterPayRoute
