/*
 * Turns the active ticket, or one passed in, into kitchen orders, one per station, and keeps track
 * of what has already been sent. The dispatch gathers the quantities to send, groups them by
 * station, stores the orders with the sent marks, and only then updates the lines in memory and
 * prints. Firing a held course goes through the same dispatch with its printing off, then prints
 * one ticket for the whole course. The hold flag and the sent quantity of each line are the shared
 * state: the dispatch reads and updates them, and the counts for the screens are derived from
 * them.
 */
#include "cart_provider.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <exception>

#include <QUuid>

#include "core/database/pos_database.h"
#include "core/database/kitchen_store.h"
#include "core/hardware/hospitality_tokens.h"
#include "core/hardware/print_queue_service.h"
#include "core/hardware/printer_service.h"
#include "providers/combo_selection_result.h"
#include "providers/restaurant_provider.h"
#include "providers/settings_provider.h"
#include "utils/log.h"

// Sending a ticket's lines to the kitchen stations, the course of each line and the lines kept
// back until their course is fired.

namespace {

// Quantities are doubles, so a difference no larger than this counts as none. Without it, the
// residue of a subtraction could send a line again or make an unchanged quantity look edited.
constexpr double kEpsilon = 0.000001;

double unsentQuantity(const CartItem& line)
{
    // A sent mark above the quantity gives 0 rather than a negative remainder: 3 sent out of 2
    // leaves nothing to send. The inner max keeps the upper bound at 0 for a line of negative
    // quantity, since clamp needs its bounds in order.
    return std::clamp(line.quantity - line.sentToKitchenQty, 0.0, std::max(0.0, line.quantity));
}

// A whole number of portions for the screens: 0.5 of a dish is still one to prepare.
qint64 portions(double quantity)
{
    // The small amount taken off before rounding up absorbs floating-point residue: 2.0000000001
    // stays 2 portions, while 2.3 becomes 3.
    return qint64(std::ceil(quantity - 1e-9));
}

// Drinks first, desserts last, sides before desserts.
int courseRank(CourseType course)
{
    switch (course) {
    case CourseType::drinks: return 0;
    case CourseType::starter: return 1;
    case CourseType::main: return 2;
    case CourseType::side: return 3;
    case CourseType::dessert: return 4;
    }
    // Reached only for a value outside the cases above, which is then ranked with the main
    // courses.
    return 2;
}

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString orderNumberOf(const OrderTab& tab)
{
    // A missing table name or call number becomes an empty string here, and the next line then
    // falls back to the tab's title.
    QString number = tab.isTableOrder() ? tab.tableName.value_or(QString()) : tab.callNumber.value_or(QString());
    return number.isEmpty() ? tab.title : number;
}

// One line to send: its position in the tab's items and how much of it goes. The position is used
// again after the database write, so the items must not be added, removed or reordered during a
// dispatch.
struct Fire {
    int index = 0;
    double quantity = 0;
};

} // namespace

CartKitchenSettings CartProvider::_kitchenSettings() const
{
    // A settings callback set on the cart wins over the application settings. Nothing is cached,
    // so a changed setting counts from the next call.
    if (_kitchenPrinting.settings)
        return _kitchenPrinting.settings();
    const SettingsProvider& store = SettingsProvider::instance();
    CartKitchenSettings current;
    current.kitchenAutoPrint = store.kitchenAutoPrint();
    current.showDineInCounterOnTv = store.showDineInCounterOnTv();
    current.printerWidth = store.printerWidth();
    return current;
}

// Starts a print and returns without waiting for its result. The print callable is run before this
// method returns, which is what lets the callers pass lambdas that capture their local variables
// by reference; it must not be stored for later.
void CartProvider::_printInBackground(const std::function<QFuture<PrinterResult>()>& print, const QString& failurePrefix,
                                      const QString& orderRef)
{
    // What print() throws while starting is caught and logged, because the callers print after the
    // orders are stored and a printer problem must not make that dispatch look failed.
    try {
        // The continuation runs on the application object, which outlives every cart: a cart
        // disposed while its ticket prints (a tenant switch, the end of the program) would
        // otherwise leave Qt a continuation whose context is gone.
        print().then(QCoreApplication::instance(), [self = QPointer<CartProvider>(this), failurePrefix,
                                                     orderRef](const PrinterResult& result) {
            if (result.success)
                return;
            // self is null once the cart has been destroyed. The ticket then goes to the shared
            // queue, as it also does when the cart has no queue callback of its own.
            kWarning("CartProvider") << failurePrefix + result.errorMessage.value_or(QString());
            // The ticket is not lost: it waits in the failed-print queue, whose badge the
            // cashier sees, until a printer takes it.
            if (self && self->_kitchenPrinting.queueUnprinted)
                self->_kitchenPrinting.queueUnprinted(result, orderRef);
            else
                PrintQueueService::instance().queueUnprinted(result, orderRef);
        });
    } catch (const std::exception& error) {
        kWarning("CartProvider") << failurePrefix + QString::fromUtf8(error.what());
    }
}

// Looks for the floor name on the tab first, then through the table's floor. A blank name counts
// as none, so an order carries either a real name or nothing.
std::optional<QString> CartProvider::_kitchenFloorName(const OrderTab& tab) const
{
    const QString own = tab.floorName.value_or(QString()).trimmed();
    if (!own.isEmpty())
        return own;
    if (!tab.isTableOrder() || !_services.restaurant)
        return std::nullopt;
    // The table id is read without a test of its own: this relies on a table order having one.
    const auto table = _services.restaurant->findTableById(*tab.tableId);
    if (!table)
        return std::nullopt;
    const QString name = _services.restaurant->floorNameForId(table->floorId).trimmed();
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}

// Returns the stored orders, or an empty list when there is nothing to send, in which case nothing
// is written, marked or printed. An exception from the store reaches the caller before any line in
// memory has changed; fireHeldCourse depends on that order. includeHeld counts only when no single
// course is asked for.
QList<KitchenOrder> CartProvider::dispatchCurrentTabToKitchen(bool includeHeld, const QString& waiterName,
                                                              const KitchenDispatchOptions& options)
{
    // A tab the cart does not hold (read elsewhere) is sent from the copy: its stored row is
    // still marked in the same write.
    std::optional<OrderTab> detached;
    OrderTab* tab = &active();
    if (options.targetTab) {
        // The tab is looked up by id so that the marks land on the cart's own tab, not on the
        // caller's copy.
        const int index = indexOfTab(options.targetTab->id);
        if (index >= 0) {
            tab = &_tabs[index];
        } else {
            detached = *options.targetTab;
            tab = &*detached;
        }
    }
    if (tab->items.isEmpty())
        return {};

    std::vector<Fire> fires;
    for (int i = 0; i < tab->items.size(); ++i) {
        const CartItem& line = tab->items.at(i);
        if (HospitalityTokens::shouldSkipKitchenForProduct(line.product))
            continue;
        double quantity = 0;
        // A plain dispatch takes the remainder only: a line of 3 with 1 sent gives 2, or all 3
        // when a full resend is forced.
        if (!options.onlyCourse) {
            if (line.isHeld && !includeHeld)
                continue;
            quantity = options.forceResendAll ? line.quantity : unsentQuantity(line);
        } else {
            if (line.course != *options.onlyCourse)
                continue;
            // With a course given, a hold does not keep the line back. A line of 2 already sent in
            // full gives nothing, unless it is still held, when all 2 go. fireHeldCourse lifts the
            // hold beforehand, so that last case does not arise from there.
            const double unsent = unsentQuantity(line);
            if (options.forceResendAll)
                quantity = line.quantity;
            else if (unsent > kEpsilon)
                quantity = unsent;
            else if (line.isHeld)
                quantity = line.quantity;
        }
        // This also drops lines of zero or negative quantity, even on a forced resend.
        if (quantity > kEpsilon)
            fires.push_back({i, quantity});
    }
    if (fires.empty())
        return {};

    std::vector<std::pair<KitchenStation, std::vector<Fire>>> groups;
    for (const Fire& fire : fires) {
        const CartItem& line = tab->items.at(fire.index);
        const KitchenStation station = HospitalityTokens::inferStationForProduct(line.product, line.course);
        auto group = std::find_if(groups.begin(), groups.end(), [station](const auto& entry) { return entry.first == station; });
        if (group == groups.end())
            groups.push_back({station, {fire}});
        else
            group->second.push_back(fire);
    }

    // Read once, before the orders are built, so that all the orders of one dispatch share the
    // same settings, names and creation time.
    const CartKitchenSettings kitchen = _kitchenSettings();
    const std::optional<QString> floorName = _kitchenFloorName(*tab);
    const QString orderNumber = orderNumberOf(*tab);
    const QString serverName = waiterName.trimmed().isEmpty() ? _cashierName : waiterName.trimmed();
    const Customer& customer = tab->selectedCustomer;
    const bool walkIn = SettingsProvider::instance().isCustomerPassager(customer.id, customer.name);
    const QDateTime now = QDateTime::currentDateTime();
    const bool isTable = tab->isTableOrder();

    QList<KitchenOrder> orders;
    for (const auto& [station, entries] : groups) {
        KitchenOrder order;
        order.id = newId();
        order.orderNumber = orderNumber;
        order.orderType = tab->orderTypeCode();
        order.tableId = tab->tableId;
        order.tableName = tab->tableName;
        order.floorName = floorName;
        order.serverName = serverName;
        order.createdAt = now;
        order.status = KitchenStatus::pending;
        if (!isTable)
            order.tentNumber = tab->callNumber;
        if (!walkIn)
            order.generalNotes = QStringLiteral("Client: ") + customer.name;
        order.guestCount = tab->guestCount;
        order.station = station;
        order.tabId = tab->id;
        // Table orders stay off the TV, dine-in orders taken at the counter follow the setting,
        // and the other service types are shown.
        order.showOnTv = isTable ? false : (tab->serviceType == QLatin1String("dineIn") ? kitchen.showDineInCounterOnTv : true);
        // Each item is given the order's id, so the id has to be set before this loop.
        for (const Fire& fire : entries)
            order.items.push_back(KitchenOrderItem::fromCartLine(tab->items.at(fire.index), fire.quantity, newId(), order.id, station));
        // A stable sort keeps the ticket's order within a course: main A, drink, main B becomes
        // drink, main A, main B.
        std::stable_sort(order.items.begin(), order.items.end(), [](const KitchenOrderItem& a, const KitchenOrderItem& b) {
            return courseRank(a.course) < courseRank(b.course);
        });
        orders.append(order);
    }

    KitchenStore::KitchenDispatchWrite write;
    write.orders = orders;
    write.tabId = tab->id;
    // The mark is the line's whole quantity, not the quantity fired: a line of 3 with 1 already
    // sent fires 2 and is marked 3. A line without an id is left out of this map and gets its mark
    // in memory below.
    for (const Fire& fire : fires) {
        const CartItem& line = tab->items.at(fire.index);
        const QString lineId = line.lineId.value_or(QString()).trimmed();
        if (!lineId.isEmpty())
            write.sentQtyByLineId.insert(lineId, line.quantity);
    }
    const KitchenStore::KitchenDispatchStored stored = _database.kitchen().saveKitchenDispatchAtomic(write);

    // Done only after the write has succeeded, so a failed write leaves these lines unsent and
    // still held.
    for (const Fire& fire : fires) {
        CartItem& line = tab->items[fire.index];
        line.sentToKitchenQty = line.quantity;
        line.isHeld = false;
    }
    if (stored.tabVersion && stored.tabVersion != stored.previousTabVersion) {
        // The marks are this station's own write: its announcement reloads nothing.
        ++_ownOpenTabAnnouncements;
        // Taken over only when nobody else wrote the row since this station last did.
        if (!tab->tabVersion || tab->tabVersion == stored.previousTabVersion) {
            // For example, a tab at version 5 whose row was at 5 before the write takes the new
            // version. Had another station moved the row to 6 first, the tab would keep 5, and the
            // difference would still show.
            tab->tabVersion = stored.tabVersion;
            tab->rememberStoredLines();
        }
    }

    if (options.triggerPrint && kitchen.kitchenAutoPrint) {
        for (const KitchenOrder& order : std::as_const(orders)) {
            const QString stationName = enumName(order.station.value_or(KitchenStation::hotKitchen));
            const PaperSizeWidth width = kitchen.printerWidth;
            _printInBackground(
                [&] {
                    if (_kitchenPrinting.printKitchenTicket)
                        return _kitchenPrinting.printKitchenTicket(order, stationName, width);
                    return PrinterService::instance().printKitchenTicket(order, stationName, std::nullopt, width);
                },
                QStringLiteral("Kitchen station print error (") + stationName + QStringLiteral("): "), order.orderNumber);
        }
    }

    if (isTable && _services.restaurant) {
        // The orders are already stored at this point, so a failure to mark the table is logged
        // and does not reach the caller.
        try {
            _services.restaurant->markTableKitchenSent(*tab->tableId);
        } catch (const std::exception& error) {
            kWarning("CartProvider") << "table kitchen-sent mark failed:" << error.what();
        }
    }
    // A detached tab is a local copy the cart does not hold, so there is no tab to save or
    // announce; its stored marks went with the write above.
    if (!detached) {
        _persistTabAsync(tab->id);
        notify();
    }
    return orders;
}

// Releases one held course and sends it. Returns an empty list when the kitchen has no held line
// to take, or none of the course asked for.
QList<KitchenOrder> CartProvider::fireHeldCourse(std::optional<CourseType> course, const QString& waiterName)
{
    OrderTab& tab = active();
    QList<int> firable;
    for (int i = 0; i < tab.items.size(); ++i) {
        const CartItem& line = tab.items.at(i);
        if (line.isHeld && !HospitalityTokens::shouldSkipKitchenForProduct(line.product))
            firable << i;
    }
    if (firable.isEmpty())
        return {};
    CourseType fired = CourseType::main;
    if (course) {
        fired = *course;
    } else {
        // With no course given, the earliest held one is fired: a held starter (rank 1) goes
        // before a held dessert (rank 4), wherever they stand on the ticket.
        fired = tab.items.at(firable.first()).course;
        for (int i : std::as_const(firable))
            if (courseRank(tab.items.at(i).course) < courseRank(fired))
                fired = tab.items.at(i).course;
    }
    QList<int> ofCourse;
    for (int i : std::as_const(firable))
        if (tab.items.at(i).course == fired)
            ofCourse << i;
    if (ofCourse.isEmpty())
        return {};

    // The hold is lifted first so that the dispatch sends only what is still unsent, instead of
    // taking an already sent line whole because it is held.
    for (int i : std::as_const(ofCourse))
        tab.items[i].isHeld = false;
    KitchenDispatchOptions options;
    // This selects by course, not by hold: unsent lines of the same course that were never held go
    // out with it.
    options.onlyCourse = fired;
    // The station tickets are switched off because the course ticket below lists the items of all
    // the stations together.
    options.triggerPrint = false;
    QList<KitchenOrder> orders;
    try {
        orders = dispatchCurrentTabToKitchen(false, waiterName, options);
    } catch (...) {
        // Nothing was sent: the course stays held, so no later plain dispatch sends it early.
        for (int i : std::as_const(ofCourse))
            if (i < active().items.size())
                active().items[i].isHeld = true;
        throw;
    }

    if (!orders.isEmpty() && _kitchenSettings().kitchenAutoPrint) {
        const OrderTab& sent = activeTab();
        std::vector<KitchenOrderItem> items;
        for (const KitchenOrder& order : std::as_const(orders))
            items.insert(items.end(), order.items.cbegin(), order.items.cend());
        const QString label = sent.isTableOrder()
            ? QStringLiteral("Table ") + (sent.tableName && !sent.tableName->isEmpty() ? *sent.tableName : sent.title)
            : QStringLiteral("Commande ") + (sent.callNumber && !sent.callNumber->isEmpty() ? *sent.callNumber : sent.title);
        const qint64 guests = sent.guestCount;
        _printInBackground(
            [&] {
                if (_kitchenPrinting.printKitchenCourseFireTicket)
                    return _kitchenPrinting.printKitchenCourseFireTicket(fired, guests, items, label, waiterName);
                return PrinterService::instance().printKitchenCourseFireTicket(fired, guests, items, label, waiterName);
            },
            QStringLiteral("Course fire print error: "), label);
    }
    return orders;
}

void CartProvider::toggleItemHeld(int index)
{
    OrderTab& tab = active();
    if (index < 0 || index >= tab.items.size())
        return;
    CartItem& line = tab.items[index];
    // A line sent in full has nothing left to hold back. A line of 2 with 1 sent can still be
    // held.
    if (line.quantity > kEpsilon && unsentQuantity(line) <= kEpsilon)
        return;
    line.isHeld = !line.isHeld;
    _playSound(CartSound::click);
    _persistTabAsync(tab.id);
    notify();
}

// The sent mark is left alone, so a new course sends nothing again by itself. It counts at the
// next dispatch, where the station is inferred from the product and the course together.
void CartProvider::setItemCourse(int index, CourseType course)
{
    OrderTab& tab = active();
    if (index < 0 || index >= tab.items.size())
        return;
    tab.items[index].course = course;
    _playSound(CartSound::click);
    _persistTabAsync(tab.id);
    notify();
}

bool CartProvider::updateItemModifiersAndCourse(int index, CourseType course, const QList<ProductModifier>& modifiers,
                                                const QString& note, double quantity)
{
    if (index < 0 || index >= activeTab().items.size())
        return false;
    // The quantity goes first because it is the step that can be refused, for lack of stock for
    // instance: a refusal then leaves the course, options and note untouched.
    if (std::abs(quantity - activeTab().items.at(index).quantity) > kEpsilon) {
        if (!setItemQuantity(index, quantity))
            return false;
        // A quantity of zero removed the line: there is nothing left to edit.
        if (quantity <= 0)
            return true;
    }
    CartItem& line = active().items[index];
    // The line's price may come from its variant, the customer's tariff or the cashier: only
    // the options' share of it changes, never the rest back to the catalogue price.
    const double basePrice = line.unitPriceTtc - line.modifiersPriceDelta();
    // The base price above must be taken before the options are replaced. A line at 12.00 with
    // 2.00 of options has a base of 10.00; new options worth 3.00 bring it to 13.00.
    line.selectedModifiers = modifiers;
    line.setUnitPriceKeepingDiscount(basePrice + line.modifiersPriceDelta());
    line.course = course;
    line.note = ComboSelectionResult::noteKeepingMarker(line.note, note);

    _playSound(CartSound::click);
    _pushCartTotalOrWelcomeToDisplay();
    _syncBoundTableIfNeeded();
    _persistTabAsync(activeTab().id);
    notify();
    return true;
}

QList<CartItem> CartProvider::heldItems() const
{
    QList<CartItem> held;
    for (const CartItem& line : activeTab().items)
        if (line.isHeld)
            held << line;
    return held;
}

qint64 CartProvider::heldItemsCount() const
{
    // The quantities are added up before rounding, so two held halves count as 1 portion.
    // unsentKitchenCountOf rounds line by line instead.
    double total = 0;
    for (const CartItem& line : activeTab().items)
        if (line.isHeld)
            total += line.quantity;
    return portions(total);
}

QList<CartItem> CartProvider::unsentKitchenItems() const
{
    return unsentKitchenItemsOf(activeTab());
}

qint64 CartProvider::unsentKitchenCount() const
{
    return unsentKitchenCountOf(activeTab());
}

// Applies the same three tests as a plain dispatch without held lines, so this list matches what
// such a dispatch would send.
QList<CartItem> CartProvider::unsentKitchenItemsOf(const OrderTab& tab)
{
    QList<CartItem> unsent;
    for (const CartItem& line : tab.items)
        if (!line.isHeld && !HospitalityTokens::shouldSkipKitchenForProduct(line.product) && unsentQuantity(line) > kEpsilon)
            unsent << line;
    return unsent;
}

qint64 CartProvider::unsentKitchenCountOf(const OrderTab& tab)
{
    qint64 count = 0;
    // Each line is rounded up by itself, since separate dishes are prepared separately: two
    // different lines of 0.5 count as 2.
    for (const CartItem& line : unsentKitchenItemsOf(tab))
        count += portions(unsentQuantity(line));
    return count;
}
