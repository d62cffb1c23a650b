// The garage and bakery trades at the till: the ticket's vehicle, parts sold for it, special
// orders and deposits, and repair or cake orders loaded as tickets that stay linked to them.

#include "cart_provider.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <QHash>
#include <QStringList>
#include <QUuid>

#include "core/database/pos_database.h"
#include "core/database/catalog_store.h"
#include "core/database/people_store.h"
#include "providers/settings_provider.h"
#include "utils/money.h"
#include "utils/money_text.h"
#include "utils/log.h"
#include "utils/quantity_text.h"
#include "utils/rounding.h"

namespace {

// Negative ids keep these lines apart from catalogue articles, which the lookups below accept only
// from 1 upwards. refreshLinkedRepairOrder tells line kinds apart by these numbers, so renumbering
// one means checking its range test as well.
constexpr qint64 kSpecialOrderId = -9903;
constexpr qint64 kConsigneChargedId = -9901;
constexpr qint64 kConsigneReturnedId = -9902;
constexpr qint64 kRepairSingleLineId = -9100;
// Line i of a repair order takes this id minus i: the first line is -9101, the third -9103.
constexpr qint64 kRepairFirstLineId = -9101;
// Also the lower bound, itself excluded, of the ids that refreshLinkedRepairOrder takes for repair
// placeholders.
constexpr qint64 kCakeBalanceId = -9200;

const QString kConsigneCategory = QStringLiteral("Consignes & Échange Standard");

QString newLineId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A ticket line that is no catalogue article: it moves no stock and is never 86.
Product syntheticProduct(qint64 id, const QString& ref, const QString& label, double priceTtc, double priceHt, double vatRate,
                         const QString& category, bool isService)
{
    Product product;
    product.id = id;
    product.ref = ref;
    product.label = label;
    product.priceTtc = priceTtc;
    product.priceHt = priceHt;
    product.vatRate = vatRate;
    product.costPriceHt = 0;
    product.stockReel = 999;
    product.isService = isService ? 1 : 0;
    product.category = category;
    return product;
}

// The rate is a percentage: 120 at 20 gives 100, and a rate of 0 returns the price unchanged.
// Callers replace a negative or NaN rate beforehand, so the divisor is never below 1.
double withoutVat(double price, double rate)
{
    return price / (1 + rate / 100);
}

// The station's default rate, 0 with VAT off; a stored rate that is negative or not a number
// counts as 20.
double tradeVatRate(const CartSettings& settings)
{
    // VAT being off wins over whatever rate is stored.
    if (settings.isVatDisabled)
        return 0;
    const double rate = settings.defaultVatRate;
    // NaN needs its own test because comparing it with 0 is false, so the sign check alone would
    // let it through into every price.
    return std::isnan(rate) || rate < 0 ? 20 : rate;
}

} // namespace

// The vehicle belongs to the active ticket, not to the provider, so each tab keeps its own.
// Passing an empty optional has the same effect as clearVehicle.
void CartProvider::setSelectedVehicle(const std::optional<VehicleInfo>& vehicle)
{
    active().selectedVehicle = vehicle;
    notify();
}

void CartProvider::clearVehicle()
{
    active().selectedVehicle.reset();
    notify();
}

std::optional<QString> CartProvider::vehicleSummaryNote() const
{
    const auto& vehicle = activeTab().selectedVehicle;
    if (!vehicle)
        return std::nullopt;
    return vehicle->receiptSummaryNote();
}

// Adds one unit through addProduct, then writes the vehicle and OEM reference into the note of the
// selected line. A vehicle passed in wins over the ticket's for that note, but it becomes the
// ticket's own vehicle only when the ticket had none.
bool CartProvider::addProductForVehicle(const Product& product, const std::optional<QString>& oemRef,
                                        const std::optional<VehicleInfo>& vehicle)
{
    // Taken as a copy, so the note can still be built from it once addProduct has changed the
    // ticket.
    const std::optional<VehicleInfo> chosen = vehicle ? vehicle : activeTab().selectedVehicle;
    if (chosen && !activeTab().selectedVehicle)
        active().selectedVehicle = chosen;
    const bool added = addProduct(product, 1);
    if (!added)
        return added;
    OrderTab& tab = active();
    // The note goes to whichever line is selected after the add, so this relies on addProduct
    // leaving the selection on the line it touched. The bounds check covers a ticket with no
    // selection.
    if (tab.selectedItemIndex >= 0 && tab.selectedItemIndex < tab.items.size()) {
        const QString shortLabel = chosen ? chosen->shortLabel() : QString();
        const QString vinPart = chosen && !chosen->vin.isEmpty() ? QStringLiteral(" • VIN: ") + chosen->vin : QString();
        const QString oem = oemRef.value_or(QString());
        const QString oemPart = !oem.isEmpty() ? QStringLiteral(" • OEM: ") + oem : QString();
        // The note replaces the one the line had. Without a vehicle label or an OEM reference the
        // line is left as it is, and a VIN alone is not enough to write one.
        if (!shortLabel.isEmpty() || !oemPart.isEmpty())
            tab.items[tab.selectedItemIndex].note = (QStringLiteral("Compatibilité: ") + shortLabel + vinPart + oemPart).trimmed();
    }
    notify();
    return added;
}

// Common last step for special orders and consignes. It appends directly instead of going through
// addProduct, so every call makes a new line of quantity 1, even for an id already on the ticket.
void CartProvider::appendTradeLine(const Product& product, double unitPrice, const QString& note)
{
    OrderTab& tab = active();
    CartItem::Init init;
    init.customUnitPriceTtc = unitPrice;
    init.note = note;
    init.lineId = newLineId();
    tab.items.append(CartItem(product, 1, init));
    // The new line becomes the selected one, so later edits that follow the selection apply to it.
    tab.selectedItemIndex = int(tab.items.size()) - 1;
    if (SettingsProvider::instance().soundItemAdded())
        _playSound(CartSound::beep);
    _pushItemAddedToDisplay(tab.items.last());
    notify();
}

// Bills the deposit when there is one, otherwise the full price. With a deposit of 30 on 100 the
// line costs 30 and its label quotes the total of 100; with a deposit of 0 it costs 100. A deposit
// equal to or above the full price is still the amount billed, but the line is labelled as a plain
// special order.
void CartProvider::addSpecialOrderPartItem(const QString& partLabel, const QString& orderRef, double deposit, double fullPrice)
{
    const double unitPrice = deposit > 0 ? deposit : fullPrice;
    const bool isDeposit = deposit > 0 && deposit < fullPrice;
    const QString trimmedRef = orderRef.trimmed();
    const QString refText = trimmedRef.isEmpty() ? QStringLiteral("CMD-AUTO") : trimmedRef;
    const QString label = isDeposit ? QStringLiteral("ACOMPTE COMMANDE PIÈCE : ") + partLabel + QStringLiteral(" (") + refText
                                          + QStringLiteral(") [Prix total: ") + Rounding::fixedText(fullPrice, 2) + u']'
                                    : QStringLiteral("COMMANDE SPÉCIALE PIÈCE : ") + partLabel + QStringLiteral(" (") + refText + u')';
    // The net price and the rate are both fixed here, so the divisor 1.2 and the 20 must change
    // together: a deposit of 30 is 25 net.
    const Product product = syntheticProduct(kSpecialOrderId, QStringLiteral("CMD-") + refText, label, unitPrice, unitPrice / 1.2, 20,
        QStringLiteral("Commandes Spéciales Auto"), true);
    // Read from the active tab, which is also the ticket appendTradeLine adds to, so the note
    // names that ticket's own vehicle.
    const auto& vehicle = activeTab().selectedVehicle;
    const QString note = vehicle ? QStringLiteral("Sur commande • ") + QStringLiteral("Véhicule: ") + vehicle->receiptSummary()
                                 : QStringLiteral("Commande spéciale fournisseur (Réf: ") + refText + u')';
    appendTradeLine(product, unitPrice, note);
}

void CartProvider::addConsigneItem(const QString& description, double amount, bool isRefund)
{
    // The sign comes from isRefund alone: 50 and -50 both give -50 for a return and 50 for a
    // charge. A caller's own sign therefore cannot turn a return into a charge.
    const double price = isRefund ? -std::abs(amount) : std::abs(amount);
    // Charges and returns have separate ids and references so they can be told apart afterwards.
    // The rate is 0, which is why the same price serves as gross and net.
    const Product product = isRefund
        ? syntheticProduct(kConsigneReturnedId, QStringLiteral("CONSIGNE-RETOUR"), QStringLiteral("RETOUR CONSIGNE : ") + description,
              price, price, 0, kConsigneCategory, true)
        : syntheticProduct(kConsigneChargedId, QStringLiteral("CONSIGNE-FACT"), QStringLiteral("CONSIGNE ÉCHANGE STD : ") + description,
              price, price, 0, kConsigneCategory, true);
    const auto& vehicle = activeTab().selectedVehicle;
    const QString note = vehicle ? QStringLiteral("Véhicule: ") + vehicle->shortLabel() : QStringLiteral("Consigne pièce auto");
    appendTradeLine(product, price, note);
}

// Gives the walk-in customer when the order has no usable id, whatever name it carries. With an id
// it gives the stored customer, or, if that cannot be read, one built from the order's own name
// and phone.
Customer CartProvider::_resolveLinkedCustomer(std::optional<qint64> customerId, const QString& name, const std::optional<QString>& phone)
{
    if (!customerId || *customerId <= 0)
        return OrderTab::walkInCustomer();
    // A failed lookup is logged and handled like a customer who was not found, so the order can
    // still be loaded and paid.
    try {
        if (const std::optional<Customer> found = _database.people().getCustomerById(*customerId))
            return *found;
    } catch (const std::exception& error) {
        kWarning("CartProvider") << "linked customer lookup failed:" << error.what();
    }
    Customer customer;
    // The id is kept although the record was not found, so the ticket still points at the customer
    // the order names.
    customer.id = *customerId;
    customer.name = name.trimmed().isEmpty() ? QStringLiteral("Client Passager (Comptoir)") : name.trimmed();
    customer.phone = phone;
    customer.isParticulier = 1;
    return customer;
}

// Picks the tab for an order, makes it active and returns its index. It tries the tab already
// linked to the order, then the current tab if blank, and only then opens a new one. When both ids
// are given, only the repair id is searched for.
int CartProvider::_acquireLinkedOrderTab(const QString& title, const std::optional<QString>& repairOrderId,
                                         const std::optional<QString>& cakeOrderId)
{
    const QString repairId = repairOrderId.value_or(QString()).trimmed();
    const QString cakeId = cakeOrderId.value_or(QString()).trimmed();
    const auto activate = [this](int index) {
        _activeTabIndex = index;
        return index;
    };
    // Finding the linked tab first means that loading the same order twice rebuilds one ticket
    // instead of leaving two that could both be paid. A blank id must skip the search: an unlinked
    // tab also compares as an empty string and would match.
    if (!repairId.isEmpty()) {
        for (int i = 0; i < _tabs.size(); ++i) {
            if (_tabs.at(i).linkedRepairOrderId.value_or(QString()).trimmed() == repairId)
                return activate(i);
        }
    } else if (!cakeId.isEmpty()) {
        for (int i = 0; i < _tabs.size(); ++i) {
            if (_tabs.at(i).linkedCakeOrderId.value_or(QString()).trimmed() == cakeId)
                return activate(i);
        }
    }
    const OrderTab& current = activeTab();
    const auto blank = [](const std::optional<QString>& id) { return !id || id->trimmed().isEmpty(); };
    // The current tab is taken over only if nothing would be lost: no lines, no table, no link to
    // another order and no partial payment. A tab with its lines cleared but money already
    // received is therefore left alone.
    if (current.items.isEmpty() && !current.isTableOrder() && blank(current.linkedRepairOrderId) && blank(current.linkedCakeOrderId)
        && current.paidPartialAmount <= Money::kTolerance)
        return _activeTabIndex;
    OrderTab tab(QUuid::createUuid().toString(QUuid::WithoutBraces), title);
    tab.serviceType = QStringLiteral("takeaway");
    tab.serviceChargeWaived = true;
    // Appending can move the stored tabs, so the reference held in current must not be used after
    // this point.
    _tabs.append(tab);
    return activate(int(_tabs.size()) - 1);
}

// Empties the ticket before it is rebuilt from an order. The tab keeps its id, so it stays the
// same stored ticket.
void CartProvider::resetLinkedOrderTab(OrderTab& tab, const QString& title, const Customer& customer)
{
    tab.items.clear();
    tab.tableId.reset();
    tab.tableName.reset();
    tab.floorName.reset();
    tab.title = title;
    tab.selectedCustomer = customer;
    tab.globalDiscountPercent = 0;
    tab.globalDiscountAmount = 0;
    tab.globalDiscountType = DiscountType::percentage;
    // Only a tab found through its link can hold a partial payment (a blank tab is reused only
    // without one): that part of the bill is already a stored sale, so the rebuilt ticket still
    // deducts it rather than charging it again.
    tab.serviceType = QStringLiteral("takeaway");
    tab.serviceChargeWaived = true;
    // Both links are dropped, whichever order is being loaded, so the caller has to set its own
    // link after this call and not before.
    tab.linkedRepairOrderId.reset();
    tab.linkedCakeOrderId.reset();
}

// Turns a repair order into a ticket: articles and customer are read first, then the tab is
// chosen, emptied and refilled from the order's lines. Loading an order again discards what was on
// its ticket, which is why refreshLinkedRepairOrder saves the cashier's own lines around this
// call.
void CartProvider::loadRepairOrderIntoCart(const RepairOrder& order)
{
    if (_isDisposed)
        return;
    // Only the articles the order names: a garage's catalogue can hold a hundred thousand.
    QList<qint64> ids;
    for (const RepairOrderLine& line : order.lines) {
        // An article used on several lines is asked for once; lines without a valid article id get
        // a placeholder further down.
        if (line.product_id && *line.product_id >= 1 && !ids.contains(*line.product_id))
            ids.append(*line.product_id);
    }
    QHash<qint64, Product> products;
    // If the catalogue cannot be read, the map stays empty and every line becomes a placeholder
    // with the order's own label and price, so the repair can still be billed.
    try {
        if (!ids.isEmpty()) {
            for (const Product& product : _database.catalog().getProductsByIds(ids))
                products.insert(product.id, product);
        }
    } catch (const std::exception& error) {
        kWarning("CartProvider") << "repair order products unavailable:" << error.what();
        products.clear();
    }
    const Customer customer = _resolveLinkedCustomer(order.customer_id, order.customer_name, order.customer_phone);
    if (_isDisposed)
        return;

    // The order's id stands in for a missing reference. With reference "R12" and plate "AB-123"
    // the title becomes "OR R12 (AB-123)".
    const QString orderRef = order.order_ref.trimmed().isEmpty() ? order.id.trimmed() : order.order_ref.trimmed();
    const QString plate = order.vehicle_plate.trimmed();
    const QString plateSuffix = plate.isEmpty() ? QString() : QStringLiteral(" (") + plate + u')';
    const QString title = QStringLiteral("OR ") + orderRef + plateSuffix;

    // The call finishes before the element is fetched, so the reference points into the list as it
    // is after any append. An OrderTab reference taken earlier could be stale.
    OrderTab& tab = _tabs[_acquireLinkedOrderTab(title, order.id, std::nullopt)];
    resetLinkedOrderTab(tab, title, customer);
    tab.linkedRepairOrderId = order.id;
    tab.notes = QStringLiteral("OR ") + orderRef + QStringLiteral(" — ") + order.vehicle_make_model.trimmed() + plateSuffix;

    for (int i = 0; i < order.lines.size(); ++i) {
        const RepairOrderLine& line = order.lines.at(i);
        // A quantity that is zero, negative or NaN is billed as 1, so no line of the order drops
        // out of the total.
        const double quantity = line.quantity > 0 ? line.quantity : 1;
        // A rate of 0 is kept as it is; only a negative or NaN rate becomes 20.
        const double rate = std::isnan(line.vat_rate) || line.vat_rate < 0 ? 20 : line.vat_rate;
        const bool labour = line.line_type.trimmed().toLower() == u"labor";
        Product product;
        // Ends up as cend() both when the line names no article and when the catalogue did not
        // return it, so the two cases share the placeholder branch.
        const auto known = line.product_id && *line.product_id >= 1 ? products.constFind(*line.product_id) : products.cend();
        if (known != products.cend()) {
            product = *known;
        } else {
            const QString number = QString::number(i + 1);
            const QString ref = labour ? QStringLiteral("MO-") + (orderRef.isEmpty() ? QStringLiteral("OR") : orderRef) + u'-' + number
                                       : QStringLiteral("OR-LINE-") + number;
            const QString trimmedLabel = line.label.trimmed();
            const QString label = !trimmedLabel.isEmpty() ? trimmedLabel
                                : labour                  ? QStringLiteral("Main d'œuvre atelier")
                                                          : QStringLiteral("Pièce atelier");
            // The id follows the position in the order, so the placeholders of one ticket differ
            // from each other and a refresh can recognise them.
            product = syntheticProduct(kRepairFirstLineId - i, ref, label, line.unit_price_ttc, withoutVat(line.unit_price_ttc, rate), rate,
                labour ? QStringLiteral("Main d'œuvre") : QStringLiteral("Atelier"), labour);
        }
        QStringList noteParts;
        // The hours are only shown in the note; the amount comes from the line's quantity and unit
        // price.
        if (labour && line.labor_hours > 0)
            noteParts << QuantityText::of(line.labor_hours) + QStringLiteral(" h");
        const QString mechanic = line.mechanic_name.value_or(QString()).trimmed();
        if (!mechanic.isEmpty())
            noteParts << QStringLiteral("Mécanicien : ") + mechanic;
        CartItem::Init init;
        // The price agreed on the order is set even for a catalogue article, whose current price
        // may differ. The rate is overridden for the same reason.
        init.customUnitPriceTtc = line.unit_price_ttc;
        init.vatRateOverride = rate;
        if (!noteParts.isEmpty())
            init.note = noteParts.join(QStringLiteral(" · "));
        init.lineId = newLineId();
        tab.items.append(CartItem(product, quantity, init));
    }

    // An order with an estimate but no lines is billed as one line: an estimate of 120 at 20 gives
    // 100 net. With neither lines nor estimate the ticket stays empty.
    if (order.lines.isEmpty() && order.estimated_total_ttc > Money::kTolerance) {
        const double rate = tradeVatRate(settings());
        const double total = order.estimated_total_ttc;
        const Product product = syntheticProduct(kRepairSingleLineId, QStringLiteral("OR-") + orderRef,
            QStringLiteral("Prestation atelier ") + orderRef + QStringLiteral(" — ") + order.vehicle_make_model, total, withoutVat(total, rate),
            rate, QStringLiteral("Atelier"), true);
        CartItem::Init init;
        init.customUnitPriceTtc = total;
        init.vatRateOverride = product.vatRate;
        init.lineId = newLineId();
        tab.items.append(CartItem(product, 1, init));
    }

    tab.selectedItemIndex = tab.items.isEmpty() ? -1 : 0;
    _lastErrorMessage.reset();
    _lastErrorTitle.reset();
    _persistTabAsync(tab.id);
    _pushCartTotalOrWelcomeToDisplay();
    notify();
}

// Rebuilds the ticket of an order that changed while its ticket was open, keeping what the cashier
// added. The before argument must be the order as the ticket was loaded from it, since its
// articles decide which lines are the order's. Returns false if no open tab carries the order.
bool CartProvider::refreshLinkedRepairOrder(const RepairOrder& order, const RepairOrder& before)
{
    const QString id = order.id.trimmed();
    if (_isDisposed || id.isEmpty())
        return false;
    const auto carries = [&id](const OrderTab& tab) { return tab.linkedRepairOrderId.value_or(QString()).trimmed() == id; };
    const auto carrier = std::find_if(_tabs.cbegin(), _tabs.cend(), carries);
    if (carrier == _tabs.cend())
        return false;
    // What the cashier added to the ticket by hand (an article of the counter, a deposit): the
    // lines beyond those the order gave it, which are its own placeholders and its articles.
    QHash<qint64, int> orderArticles;
    // Counts lines per article, not quantities. If the old order had article 42 on two lines and
    // the ticket has three, the first two are taken as the order's and the third as added by hand.
    for (const RepairOrderLine& line : before.lines)
        if (line.product_id && *line.product_id >= 1)
            ++orderArticles[*line.product_id];
    QList<CartItem> byHand;
    for (const CartItem& item : carrier->items) {
        const qint64 article = item.product.id;
        // Matches ids from -9100 down to -9199, the repair placeholders. Special orders and
        // consignes, at -9901 and below, fall outside and are kept.
        if (article <= kRepairSingleLineId && article > kCakeBalanceId)
            continue;
        // An article the order never had is inserted with a count of 0, so its line goes on to the
        // cashier's list.
        if (int& left = orderArticles[article]; left > 0) {
            --left;
            continue;
        }
        // Copied out of the tab, because loading the order clears its lines.
        byHand << item;
    }
    // Paid as it was loaded, the ticket would bill the order without the workshop's change
    // while the order is marked invoiced.
    const QString activeId = activeTab().id;
    loadRepairOrderIntoCart(order);
    // The tab is looked up afresh because the load has rewritten it. It was also stored without
    // the cashier's lines, hence the second save.
    if (const auto rebuilt = std::find_if(_tabs.begin(), _tabs.end(), carries); rebuilt != _tabs.end() && !byHand.isEmpty()) {
        rebuilt->items += byHand;
        _persistTabAsync(rebuilt->id);
    }
    const int index = indexOfTab(activeId);
    if (index >= 0)
        _activeTabIndex = index;
    notify();
    return true;
}

// Puts what is left to pay on a cake order on its own ticket, always as a single line. A settled
// order still gets a line at 0, so that its collection can go through the till.
void CartProvider::loadCakeOrderBalanceIntoCart(const CakeOrder& order)
{
    if (_isDisposed)
        return;
    const Customer customer = _resolveLinkedCustomer(order.customer_id, order.customer_name, order.customer_phone);
    if (_isDisposed)
        return;

    const QString orderRef = order.order_ref.trimmed().isEmpty() ? order.id.trimmed() : order.order_ref.trimmed();
    const QString title = QStringLiteral("Gâteau ") + orderRef;
    OrderTab& tab = _tabs[_acquireLinkedOrderTab(title, std::nullopt, order.id)];

    const double remaining = order.remainingBalanceTtc();
    // A remainder within the tolerance, or a negative one after an overpaid deposit, becomes 0, so
    // the line never bills a rounding residue or a negative amount.
    const double balance = remaining > Money::kTolerance ? remaining : 0;
    const double rate = tradeVatRate(settings());
    const QString trimmedDescription = order.cake_description.trimmed();
    const QString description = trimmedDescription.isEmpty() ? QStringLiteral("Gâteau sur-mesure") : trimmedDescription;
    // The label carries the total and the deposit because the line's price shows only the balance.
    // A remaining 50 reads "Solde commande", a remaining 0 "Retrait commande soldée".
    const QString label = (balance > Money::kTolerance ? QStringLiteral("Solde commande ") : QStringLiteral("Retrait commande soldée ")) + orderRef
        + QStringLiteral(" — ") + description + QStringLiteral(" (Total ") + MoneyText::format(order.total_ttc, settings().currencySymbol)
        + QStringLiteral(", Acompte ") + MoneyText::format(order.deposit_paid_ttc, settings().currencySymbol) + u')';

    QStringList noteParts;
    const QString customerName = order.customer_name.trimmed();
    if (!customerName.isEmpty())
        noteParts << QStringLiteral("Client : ") + customerName;
    if (order.servings > 0)
        noteParts << QString::number(order.servings) + QStringLiteral(" parts");
    const QString inscription = order.inscription_text.value_or(QString()).trimmed();
    if (!inscription.isEmpty())
        noteParts << QStringLiteral("Inscription : « ") + inscription + QStringLiteral(" »");

    resetLinkedOrderTab(tab, title, customer);
    // Set after the reset, which clears both links; without it, loading this order again would not
    // find the ticket.
    tab.linkedCakeOrderId = order.id;
    tab.notes = QStringLiteral("Commande gâteau ") + orderRef + QStringLiteral(" — ") + customerName;

    const Product product = syntheticProduct(kCakeBalanceId, QStringLiteral("GAT-") + orderRef, label, balance, withoutVat(balance, rate), rate,
        QStringLiteral("Pâtisserie Sur-Mesure"), true);
    CartItem::Init init;
    init.customUnitPriceTtc = balance;
    init.vatRateOverride = rate;
    if (!noteParts.isEmpty())
        init.note = noteParts.join(QStringLiteral(" · "));
    init.lineId = newLineId();
    tab.items.append(CartItem(product, 1, init));
    tab.selectedItemIndex = 0;

    _lastErrorMessage.reset();
    _lastErrorTitle.reset();
    _persistTabAsync(tab.id);
    _pushCartTotalOrWelcomeToDisplay();
    notify();
}
