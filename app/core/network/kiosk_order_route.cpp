/*
 * Turns a basket posted by a kiosk into an order priced from the master's own catalogue, menus and
 * rules; the request supplies ids, quantities, options and notes, not amounts. Handler::handle
 * checks the payment mode and table tent, then accept resolves the lines, tests availability,
 * takes the call number and computes the totals. From there a counter order is parked as an open
 * tab, while a card order is stored as a paid sale together with its kitchen orders. An
 * idempotency key, when the request has one, ties a retry to the first answer. Printing starts
 * after storage has succeeded.
 */
#include "core/network/kiosk_order_route.h"

#include <QDateTime>
#include <QHash>
#include <QUuid>

#include <cmath>
#include <exception>
#include <memory>

#include "core/database/catalog_store.h"
#include "core/database/fiscal_store.h"
#include "core/database/hospitality_store.h"
#include "core/database/pos_database.h"
#include "core/database/production_store.h"
#include "core/database/sale_exceptions.h"
#include "core/database/sales_store.h"
#include "core/hardware/hospitality_tokens.h"
#include "core/network/lan_mesh_service.h"
#include "core/network/master_desk.h"
#include "core/services/station_settings.h"
#include "models/kitchen_order.h"
#include "models/sale_order.h"
#include "utils/ean_barcode_helper.h"
#include "utils/figure_limits.h"
#include "utils/iso_date_time.h"
#include "utils/json_text.h"
#include "utils/log.h"
#include "utils/money.h"
#include "utils/rounding.h"

namespace {

using Lease = std::optional<LanLeaseToken>;

// Part of the scope of an idempotency key, with the device id. The replay lookup and both ways of
// storing an answer must pass the same value, or a retry would not find its first answer.
const QString kRoute = QStringLiteral("kiosk_order");
// Written as the waiter of a tab, the cashier and waiter of a sale and the server of a kitchen
// order, so kiosk orders carry one operator name everywhere.
const QString kKioskOperator = QStringLiteral("Borne Client");

MeshHttpResponse refusal(int status, const QString& message)
{
    return MeshHttpResponse::json(status, QVariantMap {{QStringLiteral("success"), false}, {QStringLiteral("message"), message}});
}

// The four fixed keys are inserted last and so replace any of the same name in extra. The code
// goes out under both "code" and "error_code".
MeshHttpResponse coded(int status, const QString& code, const QString& message, QVariantMap extra = {})
{
    extra.insert(QStringLiteral("success"), false);
    extra.insert(QStringLiteral("code"), code);
    extra.insert(QStringLiteral("error_code"), code);
    extra.insert(QStringLiteral("message"), message);
    return MeshHttpResponse::json(status, extra);
}

// An absent or null field and a blank string all come back as an empty string, so callers need a
// single isEmpty test.
QString textOf(const QVariant& value)
{
    return value.isValid() && !value.isNull() ? value.toString().trimmed() : QString();
}

// Reads an id sent as a number or as text, with 0 for anything unreadable. A JSON number is cut
// towards zero, so 12.9 gives 12, while the text "12.9" is not an integer and gives 0.
qint64 integerOf(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong) {
        const double number = value.toDouble();
        return std::isfinite(number) ? static_cast<qint64>(number) : 0;
    }
    bool ok = false;
    const qint64 number = value.toString().trimmed().toLongLong(&ok);
    return ok ? number : 0;
}

// Text is parsed with a decimal point: "2.5" gives 2.5 and "2,5" gives 0. Infinite and NaN values
// also become 0, which accept then refuses as a quantity.
double realOf(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    bool ok = false;
    const double number = value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
    return ok && std::isfinite(number) ? number : 0;
}

// The ids of "[COMBO_IDS:1,2]" in a combo line's note, in order, only those above 0.
QList<qint64> comboComponentIds(const std::optional<QString>& note)
{
    QList<qint64> ids;
    if (!note)
        return ids;
    const qsizetype start = note->indexOf(QLatin1String("[COMBO_IDS:"));
    if (start < 0)
        return ids;
    // 11 is the length of "[COMBO_IDS:", so this is the first character after the colon.
    const qsizetype open = start + 11;
    // A missing bracket gives -1 and an empty list gives a position equal to open; the next test
    // catches both.
    const qsizetype close = note->indexOf(QLatin1Char(']'), open);
    if (close <= open)
        return ids;
    // Unreadable parts are skipped and repeats are kept: "[COMBO_IDS:4,x,4]" gives 4 and 4, so
    // that article is counted twice for each menu.
    for (const QString& part : note->mid(open, close - open).split(QLatin1Char(','))) {
        bool ok = false;
        const qint64 id = part.trimmed().toLongLong(&ok);
        if (ok && id > 0)
            ids << id;
    }
    return ids;
}

// Wraps a menu in a Product so that it can travel in a CartItem like an article. Its id is the
// negative synthetic one and its ref has the form that accept recognises. The VAT rate and net
// price set here are replaced later in accept, once the service channel is known.
Product comboArticle(const ComboMenu& combo)
{
    Product product;
    product.id = KioskOrderRoute::syntheticComboArticleId(combo.id);
    product.ref = QStringLiteral("FORMULE-") + combo.id.toUpper();
    product.label = combo.name;
    product.priceTtc = combo.priceTtc;
    // The net price is derived from the price with tax: 11.00 at 10 % gives 10.00. With a rate of
    // 0 both prices are equal.
    product.priceHt = combo.vatRate > 0 ? Rounding::cents(combo.priceTtc / (1.0 + combo.vatRate / 100.0)) : combo.priceTtc;
    product.vatRate = combo.vatRate;
    product.costPriceHt = 0;
    product.stockReel = 999;
    product.isService = 1;
    product.category = combo.category;
    product.imagePath = combo.imagePath;
    return product;
}

// Pads to two digits and lets longer numbers grow: 7 gives "07", 100 gives "100".
QString orderNumberText(qint64 number)
{
    return number <= 99 ? QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')) : QString::number(number);
}

// Keeps nothing between requests except the reference to the mesh, so one instance can serve both
// registered paths.
class Handler {
public:
    explicit Handler(LanMeshService& mesh) : _mesh(mesh) {}

    // Runs the checks that need no catalogue, in a fixed order: body, replay, basket, payment,
    // tent. accept relies on them and does not repeat the payment and tent rules.
    MeshHttpResponse handle(const MeshHttpRequest& request, const LanLeaseToken& lease)
    {
        const std::optional<QVariantMap> body = LanMeshService::_readJsonBody(request);
        if (!body)
            return refusal(400, QStringLiteral("Corps JSON requis."));
        // The replay comes before every business check, so a retry gets the stored answer even if
        // the settings or the stock have changed since, and takes no second call number.
        const std::optional<QString> key = LanMeshService::_extractIdempotencyKey(request, *body);
        if (key)
            if (std::optional<MeshHttpResponse> replay = _mesh._tryReplayIdempotentResponse(*key, lease.deviceId, kRoute))
                return *replay;
        const QVariant itemsValue = body->value(QStringLiteral("items"));
        if (itemsValue.typeId() != QMetaType::QVariantList || itemsValue.toList().isEmpty())
            return refusal(400, QStringLiteral("Le panier de la borne est vide."));

        const QString orderType = textOf(body->value(QStringLiteral("order_type")));
        // Both spellings mean eating in; any other value, or none, is handled as takeaway.
        const bool dineIn = orderType == QLatin1String("dineIn") || orderType == QLatin1String("dine_in");
        // Anything other than "card", whatever its letter case, counts as payment at the counter.
        const bool card = textOf(body->value(QStringLiteral("payment_method"))).toLower() == QLatin1String("card");
        const QString authorisation = textOf(body->value(QStringLiteral("tpe_auth_number")));
        const QString tent = textOf(body->value(QStringLiteral("tent_number")));
        const StationSettings* settings = _mesh.stationSettings();
        // Without station settings the defaults are: card refused, counter payment allowed, tent
        // number required for eating in.
        const bool tpeEnabled = settings && settings->kioskTpeEnabled();
        const bool counterAllowed = !settings || settings->kioskAllowCounterPay();
        const bool tentRequired = !settings || settings->kioskRequireTentNumber();
        // A card order needs the terminal enabled and an authorisation number of at least four
        // characters: "A12" is refused with 402, "A123" goes on.
        if (card && (!tpeEnabled || authorisation.size() < 4)) {
            const QString message =
                QStringLiteral("Paiement par carte borne indisponible sans autorisation TPE validée. Veuillez régler au comptoir.");
            return coded(402, QStringLiteral("TPE_AUTH_REQUIRED"), message, {{QStringLiteral("error"), message}});
        }
        if (!card && !counterAllowed)
            return coded(403, QStringLiteral("COUNTER_PAY_DISABLED"),
                QStringLiteral("Le paiement au comptoir est désactivé sur Kavri POS. Utilisez la carte bancaire."));
        if (dineIn && tentRequired && tent.isEmpty())
            return coded(400, QStringLiteral("TENT_NUMBER_REQUIRED"), QStringLiteral("Un numéro de chevalet est obligatoire pour une commande Sur Place."));

        // accept and the stores it calls report failure by throwing. The kiosk gets a general
        // message with status 500, and the detail goes to the log only.
        try {
            return accept(*body, key, lease, dineIn, card, authorisation, tent);
        } catch (const std::exception& error) {
            kWarning("LanMeshServer") << "Kiosk order RPC error:" << error.what();
            return refusal(500, QStringLiteral("Erreur lors de la validation borne. Réessayez ou réglez au comptoir."));
        }
    }

private:
    // Everything up to the empty-basket refusal only reads, so an order refused there leaves no
    // trace. After that come the numbers, the totals and one of two endings, counter or card.
    MeshHttpResponse accept(const QVariantMap& body, const std::optional<QString>& key, const LanLeaseToken& lease, bool dineIn, bool card,
        const QString& authorisation, const QString& tent)
    {
        PosDatabase& database = _mesh.database();
        MasterDesk& desk = MasterDesk::of(_mesh);
        const StationSettings* settings = _mesh.stationSettings();
        // One instant serves for the pricing rules, the date in the call reference and the stored
        // timestamps, so an order handled around midnight does not mix two days.
        const QDateTime now = QDateTime::currentDateTime();
        // The catalogue is read again for each order, so a price change or a sold-out switch
        // applies from the next request on.
        QHash<qint64, Product> products;
        for (const Product& product : database.catalog().getProducts())
            products.insert(product.id, product);
        const QList<ModifierGroup> groups = database.hospitality().getModifierGroups();
        // Three indexes over the active menus, one for each way a line can name a menu: its id,
        // its "FORMULE-" reference or its synthetic article id.
        QHash<QString, ComboMenu> combosById;
        QHash<QString, QString> combosByRef;
        QHash<qint64, QString> combosBySyntheticId;
        for (const ComboMenu& combo : database.hospitality().getComboMenus(true)) {
            if (!combo.isActive)
                continue;
            combosById.insert(combo.id, combo);
            // The key is in upper case because the line's reference is raised to upper case before
            // the lookup; the value keeps the menu's id as stored.
            combosByRef.insert(QStringLiteral("FORMULE-") + combo.id.toUpper(), combo.id);
            combosBySyntheticId.insert(KioskOrderRoute::syntheticComboArticleId(combo.id), combo.id);
        }
        const QList<PricingRule> rules = database.hospitality().getActivePricingRulesAt(now);

        QList<CartItem> lines;
        // Remembers the order in which ids first appear, since a QHash iterates in no stable
        // order. The stock check and the list of unavailable ids follow it.
        QList<qint64> quantityOrder;
        QHash<qint64, double> quantities;
        QList<qint64> unavailable;
        // Adds up the demand for each article over the whole basket, menu components included. Two
        // of article 4 plus one menu containing it are tested as 3 against the stock, not as 2 and
        // then 1.
        const auto count = [&](qint64 id, double quantity) {
            if (!quantities.contains(id))
                quantityOrder << id;
            quantities[id] += quantity;
        };
        for (const QVariant& entry : body.value(QStringLiteral("items")).toList()) {
            // An entry that is not an object is passed over. If nothing usable is left, the
            // empty-lines test further down refuses the order.
            if (entry.typeId() != QMetaType::QVariantMap)
                continue;
            const QVariantMap line = entry.toMap();
            const qint64 productId = integerOf(line.value(QStringLiteral("product_id")));
            // Missing or unreadable quantities arrive here as 0. A bad quantity refuses the order
            // at once, whereas unavailable articles are collected and reported together.
            const double quantity = realOf(line.value(QStringLiteral("quantity")));
            // Beyond the figures a ticket holds, the shift's totals would take it and nobody could
            // read the line back.
            if (!(quantity > 0) || !FigureLimits::isQuantity(quantity))
                return refusal(400, QStringLiteral("Quantité d'article invalide dans la commande borne."));
            const QString ref = textOf(line.value(QStringLiteral("product_ref"))).toUpper();
            const QString comboId = textOf(line.value(QStringLiteral("combo_id")));
            const QString noteText = textOf(line.value(QStringLiteral("note")));
            const std::optional<QString> note = noteText.isEmpty() ? std::nullopt : std::optional<QString>(noteText);
            // The line id is accepted under two names, and "line_id" wins when both are filled in.
            QString lineIdText = textOf(line.value(QStringLiteral("line_id")));
            if (lineIdText.isEmpty())
                lineIdText = textOf(line.value(QStringLiteral("lineId")));
            const std::optional<QString> lineId = lineIdText.isEmpty() ? std::nullopt : std::optional<QString>(lineIdText);
            std::optional<ComboMenu> combo;
            // The ways of naming a menu are tried in turn: menu id, reference, negative article
            // id. An unknown menu id does not end the search; the next two are still tried.
            if (!comboId.isEmpty() && combosById.contains(comboId))
                combo = combosById.value(comboId);
            else if (ref.startsWith(QLatin1String("FORMULE-")) && combosByRef.contains(ref))
                combo = combosById.value(combosByRef.value(ref));
            else if (productId < 0 && combosBySyntheticId.contains(productId))
                combo = combosById.value(combosBySyntheticId.value(productId));
            const QVariant courseValue = line.value(QStringLiteral("course"));
            const bool courseGiven = courseValue.isValid() && !courseValue.isNull();

            // A line is an ordinary article only if nothing in it points to a menu. One that names
            // a menu which cannot be found falls through and is reported unavailable, not sold as
            // an article.
            if (!combo && comboId.isEmpty() && !ref.startsWith(QLatin1String("FORMULE-")) && productId >= 0) {
                // constFind leaves the hash untouched when the id is unknown; operator[] would add
                // an empty product that later lookups would find.
                const auto found = products.constFind(productId);
                if (found == products.cend() || found->is86) {
                    unavailable << productId;
                    continue;
                }
                count(productId, quantity);
                const QList<ProductModifier> options = KioskOrderRoute::resolveAuthoritativeModifiers(line, *found, groups);
                // The rule lowers the base price only, and options are added afterwards at their
                // full difference. 8.00 lowered to 6.40 with options of +1.50 and -0.50 gives
                // 7.40.
                double unit = KioskOrderRoute::resolveAuthoritativeUnitPrice(*found, rules);
                for (const ProductModifier& option : options)
                    unit += option.price_delta;
                CartItem::Init init;
                // Negative option differences may exceed the price; the floor keeps the unit price
                // from going below zero.
                init.customUnitPriceTtc = Rounding::cents(std::max(0.0, unit));
                init.selectedModifiers = options;
                // Only a menu's line names components; on an article's line the marker would be
                // the customer's own text taking stock off other articles.
                const QString ownNote = SalesStore::withoutComboComponentMarker(noteText).trimmed();
                init.note = ownNote.isEmpty() ? std::nullopt : std::optional<QString>(ownNote);
                // A course sent by the kiosk wins; otherwise it is inferred from the article. It
                // also weighs in the choice of kitchen station later on.
                init.course = courseGiven ? courseTypeFromString(courseValue.toString()) : HospitalityTokens::inferCourseForProduct(*found);
                init.lineId = lineId;
                lines << CartItem(*found, quantity, init);
                continue;
            }
            if (!combo) {
                unavailable << productId;
                continue;
            }
            bool failed = false;
            // The loop goes on after a failure so that the answer can name every missing
            // component. Components already counted do no harm, because a single unavailable id
            // refuses the order.
            for (const qint64 component : comboComponentIds(note)) {
                const auto found = products.constFind(component);
                if (found == products.cend() || found->is86) {
                    unavailable << component;
                    failed = true;
                    continue;
                }
                // Each listed component is needed once per menu. Three menus whose note lists
                // article 5 twice add 6 to its demand.
                count(component, quantity);
            }
            if (failed)
                continue;
            CartItem::Init init;
            // A menu is sold at its own price: neither pricing rules nor requested options are
            // applied to it.
            init.customUnitPriceTtc = combo->priceTtc;
            // Unlike an article's line, a menu's line keeps its note whole, component marker
            // included.
            init.note = note;
            init.course = courseGiven ? courseTypeFromString(courseValue.toString()) : CourseType::main;
            init.lineId = lineId;
            lines << CartItem(comboArticle(*combo), quantity, init);
        }

        // Without settings the stock is not guarded. The same flag goes to the store at the end,
        // so both checks follow one setting.
        const bool guardStock = settings && settings->preventNegativeInventory();
        for (const qint64 id : std::as_const(quantityOrder)) {
            // Every id in quantityOrder was found in products before being counted, so operator[]
            // cannot insert an empty entry here.
            const Product& product = products[id];
            if (product.isService != 0 || !guardStock)
                continue;
            // The tolerance absorbs floating-point dust: 0.1 + 0.2 adds up to slightly more than
            // 0.3 and must still pass against a stock of 0.3.
            if (product.stockReel < quantities.value(id) - 0.000001)
                unavailable << id;
        }
        // One unavailable article refuses the entire order. Ids are listed once each, in the order
        // they were met, so that the kiosk can update all of them in one go.
        if (!unavailable.isEmpty()) {
            QVariantList ids;
            for (const qint64 id : std::as_const(unavailable))
                if (!ids.contains(id))
                    ids << id;
            return coded(409, QStringLiteral("ITEMS_UNAVAILABLE"),
                QStringLiteral("Certains articles ne sont plus disponibles ou sont en rupture de stock. Le menu va être actualisé."),
                {{QStringLiteral("unavailable_ids"), ids}});
        }
        if (lines.isEmpty())
            return refusal(400, QStringLiteral("Aucun article valide dans la commande borne."));

        // Numbers taken here stay consumed whatever happens next.
        const std::optional<qint64> callNumber = desk.nextDailyCallNumber();
        // Thrown so that handle answers 500; without a call number nothing has been saved yet.
        if (!callNumber)
            throw std::runtime_error("the daily call counter could not be stored");
        const QString orderId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString orderRef = database.fiscal().nextMonotonicFiscalRef(QStringLiteral("K"));
        const QString number = orderNumberText(*callNumber);
        // The call reference is K, six date digits and the padded number, so call 7 ends in "07".
        // It is printed on the slip, returned as the barcode and stored on the tab.
        const QString callRef = QStringLiteral("K") + now.date().toString(QStringLiteral("yyMMdd")) + number;
        const qint64 defaultClient = settings ? settings->dolibarrDefaultClientId() : 0;
        // Any default client below 1 is brought to 0.
        const qint64 customerId = defaultClient >= 1 ? defaultClient : 0;
        const QString serviceType = dineIn ? QStringLiteral("dineIn") : QStringLiteral("takeaway");
        const QString serviceLabel = dineIn ? QStringLiteral("Sur Place") : QStringLiteral("À Emporter");
        const QString customerName = dineIn ? QStringLiteral("Borne - Chevalet ") + (tent.isEmpty() ? QStringLiteral("-") : tent)
                                            : QStringLiteral("Borne - À Emporter #") + number;

        // The exemption depends on the customer and covers the whole order: every line then has a
        // rate of 0 and the net total equals the total with tax.
        const bool vatFree = desk.isVatDisabledForCustomer(customerId);
        // Despite their names, both sums are in currency units, not cents, and stay unrounded
        // until the loop is over.
        double grossCents = 0;
        double netCents = 0;
        for (CartItem& line : lines) {
            // The rate depends on the service type, so the same article may be taxed differently
            // eaten in and taken away. The price with tax stays as it is; only the split between
            // net and VAT moves.
            const double rate = vatFree ? 0.0 : desk.vatRateForServiceChannel(serviceType, line.product.vatRate, customerId);
            const double unit = line.unitPriceDiscountedTtc();
            line.product.vatRate = rate;
            // This rounded unit price belongs to the line and is not used for the total. Three at
            // 2.50 with 10 % VAT show 2.27 net each, or 6.81, while the unrounded sum gives 6.82.
            line.product.priceHt = rate > 0 ? Rounding::cents(unit / (1.0 + rate / 100.0)) : unit;
            line.vatRateOverride = rate;
            grossCents += unit * line.quantity;
            netCents += rate > 0 ? unit * line.quantity / (1.0 + rate / 100.0) : unit * line.quantity;
        }
        const double totalCents = std::round(grossCents * 100.0);
        // Working in whole cents and taking VAT as the difference makes net and VAT add up to the
        // total: 750 less 682 leaves 68. The clamp keeps rounding from pushing the net above the
        // total, which would make the VAT negative.
        const double htCents = vatFree ? totalCents : std::clamp(std::round(netCents * 100.0), 0.0, totalCents);
        const double totalTtc = totalCents / 100.0;
        if (!FigureLimits::isAmount(totalTtc))
            return refusal(400, QStringLiteral("Montant de la commande borne invalide."));
        const double totalHt = htCents / 100.0;
        const double totalVat = vatFree ? 0.0 : (totalCents - htCents) / 100.0;

        // This map is both the reply and the text stored under the key. For a counter order the
        // kitchen list stays empty, since no kitchen order is created in that branch.
        QVariantMap answer {
            {QStringLiteral("success"), true},
            {QStringLiteral("order_id"), orderId},
            {QStringLiteral("order_ref"), orderRef},
            {QStringLiteral("order_number"), number},
            {QStringLiteral("barcode"), callRef},
            {QStringLiteral("total_ttc"), totalTtc},
            {QStringLiteral("total_ht"), totalHt},
            {QStringLiteral("total_vat"), totalVat},
            {QStringLiteral("payment_method"), card ? QStringLiteral("card") : QStringLiteral("counter")},
            {QStringLiteral("kitchen_order_ids"), QVariantList {}},
        };
        const std::optional<QString> tentOrNone = tent.isEmpty() ? std::nullopt : std::optional<QString>(tent);
        std::vector<CartItem> ticketLines(lines.cbegin(), lines.cend());
        const MasterDesk::Services& printers = desk.services();

        // At the counter nothing has been paid yet, so only an open tab is saved. Its lines
        // already carry the prices and VAT rates computed above.
        if (!card) {
            database.hospitality().saveOpenOrderTab(QVariantMap {
                {QStringLiteral("id"), orderId},
                {QStringLiteral("title"), QStringLiteral("Borne #") + number},
                {QStringLiteral("service_type"), serviceType},
                {QStringLiteral("call_number"), callRef},
                {QStringLiteral("waiter_name"), kKioskOperator},
                {QStringLiteral("customer_id"), customerId},
                {QStringLiteral("customer_name"), customerName},
                {QStringLiteral("notes"), tent.isEmpty() ? QStringLiteral("Borne Self-Service - À encaisser au comptoir") : QStringLiteral("Chevalet ") + tent},
                {QStringLiteral("items_json"), CartItem::encodeLineList(lines)},
                {QStringLiteral("updated_at"), IsoDateTime::toText(now)},
            });
            if (key) {
                // The kiosk retries under the same key when it is told to: a ticket kept without
                // its key would be taken a second time, with a second call number and slip.
                try {
                    database.sales().saveIdempotentResponse(*key, QString::fromUtf8(JsonText::write(answer)), lease.deviceId, kRoute);
                } catch (...) {
                    // The tab and the keyed answer are two separate writes, so the first is undone
                    // by hand when the second fails. The rethrow makes handle answer 500.
                    database.hospitality().deleteOpenOrderTab(orderId);
                    throw;
                }
            }
            // Comes after both writes, so no slip is printed for an order that was just withdrawn.
            // The callback may be unset, in which case the order stands without a slip.
            if (printers.printKioskTicket)
                desk.followPrint(printers.printKioskTicket(callRef, ticketLines, number, serviceLabel, QStringLiteral("Au Comptoir"), totalTtc, tentOrNone),
                    QStringLiteral("Kiosk ticket"), callRef);
            return MeshHttpResponse::json(200, answer);
        }

        // The sale reuses orderId, which the kitchen orders refer to as saleId. The whole total is
        // entered as paid by card, leaving nothing due.
        SaleOrder sale;
        sale.id = orderId;
        sale.localRef = orderRef;
        sale.createdAt = now;
        sale.customerId = customerId;
        sale.customerName = customerName;
        sale.items = lines;
        sale.totalTtc = totalTtc;
        sale.totalHt = totalHt;
        sale.totalVat = totalVat;
        sale.paymentMethod = PaymentMethodType::card;
        sale.amountPaid = totalTtc;
        sale.cardAmount = totalTtc;
        sale.cashAmount = 0;
        sale.orderType = QStringLiteral("kiosk");
        sale.cashierName = kKioskOperator;
        sale.waiterName = kKioskOperator;
        // The terminal's authorisation number goes with the sale, so that the card takings can
        // be matched with the terminal's own journal; one that came without it is flagged.
        if (!authorisation.isEmpty())
            sale.tpeAuthNumber = authorisation;
        else
            sale.paymentMetaJson = QString::fromUtf8(JsonText::write(QVariantMap {
                {QStringLiteral("card_reconciliation_required"), true}, {QStringLiteral("card_source"), QStringLiteral("kiosk")}}));

        // Groups line indexes by station; the list keeps stations in order of first appearance,
        // which the hash would not. Lines that skip the kitchen join no group, so an order made
        // only of those has no kitchen orders.
        QList<KitchenStation> stations;
        QHash<int, QList<int>> lineIndexes;
        for (int i = 0; i < lines.size(); ++i) {
            if (HospitalityTokens::shouldSkipKitchenForProduct(lines[i].product))
                continue;
            const KitchenStation station = HospitalityTokens::inferStationForProduct(lines[i].product, lines[i].course);
            if (!lineIndexes.contains(static_cast<int>(station)))
                stations << station;
            lineIndexes[static_cast<int>(station)] << i;
        }
        QList<KitchenOrder> kitchenOrders;
        QVariantList kitchenIds;
        for (const KitchenStation station : std::as_const(stations)) {
            KitchenOrder order;
            // With a single station the kitchen order shares the sale's id. With several, each id
            // gets the station's name as a suffix to stay unique.
            order.id = stations.size() == 1 ? orderId : orderId + QLatin1Char('_') + enumName(station);
            order.orderNumber = number;
            order.orderType = QStringLiteral("kiosk");
            order.tableName = dineIn ? QStringLiteral("Chevalet ") + (tent.isEmpty() ? QStringLiteral("-") : tent) : QStringLiteral("À Emporter");
            order.serverName = kKioskOperator;
            order.createdAt = now;
            order.status = KitchenStatus::pending;
            order.tentNumber = tentOrNone;
            order.generalNotes = dineIn && !tent.isEmpty() ? QStringLiteral("Chevalet: ") + tent : serviceLabel;
            order.guestCount = 0;
            order.station = station;
            order.isPaid = true;
            order.saleId = orderId;
            order.dailyCallNumber = *callNumber;
            order.showOnTv = true;
            for (const int index : lineIndexes.value(static_cast<int>(station)))
                order.items.push_back(KitchenOrderItem::fromCartLine(lines[index], lines[index].quantity,
                    QUuid::createUuid().toString(QUuid::WithoutBraces), order.id, station));
            kitchenOrders << order;
            kitchenIds << order.id;
        }
        // Must come before the answer is serialised for storage below; otherwise a replay would
        // return an empty kitchen list.
        answer.insert(QStringLiteral("kitchen_order_ids"), kitchenIds);
        // The store takes the key in its final storage form here, whereas the counter branch
        // passes its parts. Device and route must match those used by the replay lookup.
        const std::optional<QString> storedKey =
            key ? std::optional<QString>(SalesStore::idempotencyStorageKey(*key, lease.deviceId, kRoute)) : std::nullopt;
        try {
            // The sale, its kitchen orders (announced to every station by the store) and the
            // answer under the key, or nothing.
            database.production().insertKioskOrderAtomic(sale, kitchenOrders, storedKey, QString::fromUtf8(JsonText::write(answer)), guardStock);
        } catch (const InsufficientStockException& error) {
            // The stock may also be found short while the sale is being written. The kiosk then
            // gets the same code as for the earlier check, with the one article named by the
            // exception; other exceptions reach handle.
            return coded(409, QStringLiteral("ITEMS_UNAVAILABLE"), QString::fromUtf8(error.what()), {{QStringLiteral("unavailable_ids"), QVariantList {error.productId}}});
        }
        // From here on the sale is stored, and what follows only passes it on.
        if (printers.pushPendingSales)
            printers.pushPendingSales();
        // Without settings kitchen tickets are printed; only an explicit setting turns them off.
        // There is one ticket per station.
        if (printers.printKitchenTicket && (!settings || settings->kitchenAutoPrint()))
            for (const KitchenOrder& order : std::as_const(kitchenOrders))
                desk.followPrint(printers.printKitchenTicket(order, order.station ? std::optional<QString>(enumName(*order.station)) : std::nullopt),
                    QStringLiteral("Kiosk kitchen ticket"), order.orderNumber);
        if (printers.printKioskTicket)
            desk.followPrint(printers.printKioskTicket(callRef, ticketLines, number, serviceLabel, QStringLiteral("Carte Bancaire"), totalTtc, tentOrNone),
                QStringLiteral("Kiosk ticket"), callRef);
        return MeshHttpResponse::json(200, answer);
    }

    // Not owned: the mesh must outlive the handler.
    LanMeshService& _mesh;
};

} // namespace

namespace KioskOrderRoute {

// Gives a menu a number where an article id is expected. With a hash of 812345 the remainder is
// 12345 and the id -32345. The minus sign matters: accept looks for a menu by number only when the
// id is below zero.
qint64 syntheticComboArticleId(const QString& comboId)
{
    return -(20000 + (EanBarcodeHelper::stableTextHash(comboId) % 800000));
}

// Each rule is applied to the full price and the lowest result wins; rules do not add up. On
// 10.00, one rule giving 8.00 and another giving 7.00 yield 7.00. A rule that would raise the
// price is ignored, and a price that is not above zero gives 0.
double resolveAuthoritativeUnitPrice(const Product& product, const QList<PricingRule>& activeRules)
{
    const double price = product.priceTtc;
    if (!(price > 0))
        return 0;
    double best = price;
    bool lowered = false;
    for (const PricingRule& rule : activeRules) {
        if (!rule.matchesProduct(product.category, product.id))
            continue;
        const double discounted = rule.applyToPrice(price);
        if (discounted < best) {
            best = discounted;
            lowered = true;
        }
    }
    // Rounded as the till rounds a rule's price, so both charge the same.
    return lowered ? std::round(best * 100) / 100 : price;
}

// The request only points to options; their names and price differences come from the master's
// groups. Anything unreadable yields no options rather than an error.
QList<ProductModifier> resolveAuthoritativeModifiers(const QVariantMap& line, const Product& product, const QList<ModifierGroup>& groups)
{
    // A "modifiers" value takes precedence; the JSON text in "modifiers_json" is read only when
    // that one is absent or null.
    QVariant requested = line.value(QStringLiteral("modifiers"));
    if (!requested.isValid() || requested.isNull()) {
        bool ok = false;
        requested = JsonText::parse(line.value(QStringLiteral("modifiers_json")).toString().toUtf8(), &ok);
        if (!ok)
            return {};
    }
    if (requested.typeId() != QMetaType::QVariantList || requested.toList().isEmpty())
        return {};
    QList<ModifierGroup> applicable;
    for (const ModifierGroup& group : groups)
        if (!group.modifiers.isEmpty() && group.matchesProduct(product.category, product.id))
            applicable << group;
    applicable = ModifierGroup::sortForProduct(applicable, product.category, product.id);
    // Ids are looked up over all groups, names only over those that match the article, because the
    // same label may appear in several groups with different prices.
    QHash<QString, ProductModifier> byId;
    for (const ModifierGroup& group : groups)
        for (const ProductModifier& option : group.modifiers)
            byId.insert(option.id, option);
    QHash<QString, ProductModifier> byName;
    for (const ModifierGroup& group : std::as_const(applicable))
        for (const ProductModifier& option : group.modifiers) {
            // The first option with a given name is kept, so the order set by sortForProduct
            // decides between groups that share a label.
            const QString name = option.name.trimmed().toLower();
            if (!byName.contains(name))
                byName.insert(name, option);
        }
    QList<ProductModifier> chosen;
    // Id goes before name, and an entry matching neither is dropped. An option requested twice is
    // kept twice, so its price difference is charged twice.
    for (const QVariant& entry : requested.toList()) {
        if (entry.typeId() != QMetaType::QVariantMap)
            continue;
        const QString id = textOf(entry.toMap().value(QStringLiteral("id")));
        const QString name = textOf(entry.toMap().value(QStringLiteral("name"))).toLower();
        if (!id.isEmpty() && byId.contains(id))
            chosen << byId.value(id);
        else if (!name.isEmpty() && byName.contains(name))
            chosen << byName.value(name);
    }
    return chosen;
}

void registerOn(LanMeshService& mesh)
{
    // Shared ownership: the lambda's copy keeps the handler alive after this function returns.
    auto handler = std::make_shared<Handler>(mesh);
    // The lambda dereferences the lease without testing it and so depends on the route being
    // registered with lease access; the two must change together.
    mesh.registerRoute({QStringLiteral("kiosk_order"), {"POST"}, MeshRoute::exact({QStringLiteral("/api/kiosk/order"), QStringLiteral("/api/kiosk/orders")}),
        MeshRoute::Access::lease, {MeshPeerKind::kiosk},
        [handler](const MeshHttpRequest& request, const Lease& lease) { return handler->handle(request, *lease); }});
}

} // namespace KioskOrderRoute
