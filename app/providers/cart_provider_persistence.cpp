#include "cart_provider.h"

#include <algorithm>
#include <exception>


#include <utility>
#include <QUuid>

#include "core/database/open_tab_cas.h"
#include "core/database/pos_database.h"
#include "core/database/catalog_store.h"
#include "core/database/people_store.h"
#include "core/database/hospitality_store.h"
#include "models/line_placeholder.h"
#include "providers/catalog_provider.h"
#include "providers/settings_provider.h"
#include "utils/checked_number.h"
#include "utils/log.h"

namespace {

std::optional<QString> textOrNone(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    const QString text = value.toString();
    return text.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// A restored tab keeps a line whose article is gone with the shared placeholder; the line
// was already accepted once, so no stock check holds it back now (a line without a service
// flag counts as a service).
Product substituteProduct(const QVariantMap& line, qint64 productId, double price, double rate)
{
    QVariantMap known = line;
    known.insert(QStringLiteral("product_id"), productId);
    known.insert(QStringLiteral("unit_price_ttc"), price);
    known.insert(QStringLiteral("vat_rate"), rate);
    Product product = placeholderProductForLine(known);
    product.stockReel = 999;
    const QVariant service = line.value(QStringLiteral("is_service"));
    product.isService = service.isValid() && !service.isNull() ? CheckedNumber::truncatedInteger(service).value_or(1) : 1;
    return product;
}

// A stored list of lines as maps, in their order (Qt's reading); text that is not a JSON list
// gives none.
QList<QVariantMap> lineMapsOfText(const QByteArray& itemsText)
{
    QString error;
    QList<QVariantMap> maps = StoredLineList::mapsReadByQt(itemsText, &error);
    if (!error.isEmpty())
        kDebug("CartProvider") << "Failed to decode open tab items: " << error;
    return maps;
}

// The lines of a stored tab: lines of the usual shape are read straight from the text, the
// others as lineMapsOfText reads them.
StoredLineList storedLines(const QVariantMap& row)
{
    const QVariant itemsValue = row.value(QStringLiteral("items_json"));
    const QByteArray itemsText = itemsValue.isValid() && !itemsValue.isNull() ? itemsValue.toString().toUtf8() : QByteArray("[]");
    return StoredLineList(itemsText, lineMapsOfText);
}

qint64 productIdOfLine(const StoredLineList& lines, qsizetype line)
{
    // A direct line's id is an integer literal, null or absent (StoredLineList takes no other
    // kind for it): read without building a QVariant, it is what truncatedInteger gives of it.
    if (lines.isDirect(line)) {
        const StoredLineList::Slot& id = lines.slot(line, StoredLineList::ProductId);
        return id.kind == StoredLineList::Slot::Kind::integer ? id.integer : 0;
    }
    return CheckedNumber::truncatedInteger(lines.map(line).value(QStringLiteral("product_id"))).value_or(0);
}

// The stored customers that the rows name (a walk-in ticket names none).
QHash<qint64, Customer> customersOfRows(PosDatabase& database, const QList<QVariantMap>& rows)
{
    QHash<qint64, Customer> customers;
    QSet<qint64> wanted;
    for (const QVariantMap& row : rows) {
        const QVariant id = row.value(QStringLiteral("customer_id"));
        if (id.isValid() && !id.isNull() && id.toLongLong() > 0)
            wanted.insert(id.toLongLong());
    }
    try {
        for (const qint64 id : std::as_const(wanted)) {
            if (const std::optional<Customer> customer = database.people().getCustomerById(id))
                customers.insert(customer->id, *customer);
        }
    } catch (const std::exception& error) {
        kWarning("CartProvider") << "Customers not read for the open tabs:" << error.what();
    }
    return customers;
}

} // namespace

// The article of each stored line, each id looked up once: taken from the loaded catalogue
// when there is one, and read by id (never the whole catalogue) for the ones it does not hold.
// Those from the catalogue point into it: they are good only while it cannot change, so the
// whole lookup lives within one call on the event loop (the catalogue changes on that loop).
class CartProvider::TabArticles {
public:
    TabArticles(PosDatabase& database, const CatalogProvider* catalog, const std::vector<StoredLineList>& tabs)
    {
        _firstLine.reserve(tabs.size());
        std::vector<qint64> lineIds;
        for (const StoredLineList& lines : tabs) {
            _firstLine.push_back(lineIds.size());
            for (qsizetype i = 0; i < lines.size(); ++i)
                lineIds.push_back(productIdOfLine(lines, i));
        }
        std::vector<qint64> ids = lineIds;
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        std::vector<const Product*> found(ids.size(), nullptr);
        if (catalog)
            catalog->productsById(ids, found);
        QList<qint64> missing;
        for (size_t i = 0; i < ids.size(); ++i) {
            if (!found[i])
                missing.append(ids[i]);
        }
        if (!missing.isEmpty()) {
            // Read whole before any is pointed at: the list does not move afterwards.
            _read = database.catalog().getProductsByIds(missing);
            for (const Product& product : std::as_const(_read)) {
                const auto at = std::lower_bound(ids.cbegin(), ids.cend(), product.id);
                if (at != ids.cend() && *at == product.id && !found[size_t(at - ids.cbegin())])
                    found[size_t(at - ids.cbegin())] = &product;
            }
        }
        _ofLine.reserve(lineIds.size());
        for (const qint64 id : lineIds)
            _ofLine.push_back(found[size_t(std::lower_bound(ids.cbegin(), ids.cend(), id) - ids.cbegin())]);
    }
    TabArticles(const TabArticles&) = delete;
    TabArticles& operator=(const TabArticles&) = delete;

    // The article of line `line` of the `list`-th line list; null when neither the catalogue
    // nor the file holds it.
    const Product* ofLine(size_t list, qsizetype line) const { return _ofLine[_firstLine[list] + size_t(line)]; }

private:
    std::vector<size_t> _firstLine; // of each list, in _ofLine
    std::vector<const Product*> _ofLine;
    QList<Product> _read;
};

void CartProvider::setCatalog(const CatalogProvider* catalog)
{
    _catalog = catalog;
}

void CartProvider::_persistTabAsync(const QString& tabId)
{
    const int index = indexOfTab(tabId);
    if (index < 0)
        return;
    OrderTab& tab = _tabs[index];
    if (!tab.isTableOrder()) {
        if (!settings().isHospitalityMode)
            return;
        if (tab.items.isEmpty() && tab.paidPartialAmount <= 0.001) {
            if (!_persistedTabIds.contains(tab.id))
                return;
            if (!tab.tabVersion) {
                _deletePersistedTabAsync(tab.id, std::nullopt);
                return;
            }
            // Emptied here, the ticket's row goes only as this station last saw it: lines another
            // station added since are merged into the ticket by the save below, not lost.
            if (_deleteStoredTabAtVersion(tab.id, *tab.tabVersion))
                return;
        }
    }
    // Every station's first ticket starts under the placeholder id "1": stored under it, the
    // first tickets of two stations would be one row, each save replacing the other's lines
    // (a table's check begun on that ticket as well). A tab takes an id of its own before it
    // is first stored; a row already stored under "1" keeps its id.
    if (tab.id == u"1" && !_persistedTabIds.contains(tab.id)) {
        _unsavedTabIds.remove(tab.id);
        tab.renamedFrom = tab.id;
        tab.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    }
    const QString storedId = tab.id;
    // Encoders of tabs that are gone are dropped here, where they would otherwise pile up.
    if (_lineEncoders.size() > _tabs.size()) {
        for (auto it = _lineEncoders.begin(); it != _lineEncoders.end();)
            it = indexOfTab(it.key()) < 0 ? _lineEncoders.erase(it) : std::next(it);
    }
    const QVariantMap row = tab.toOpenTabMap(_cashierName, _lineEncoders[tab.id].encode(tab.items));
    ++_pendingPersistCount;
    try {
        // Every stored tab is shared by the stations (a table's check, and a counter ticket that
        // another till opened from its row): the whole row is written against the version this
        // station last saw (0: no row expected), in one transaction, so that another station's
        // lines are merged in, never overwritten.
        // A counter ticket never stored under its id is checked against nothing: a row of that id
        // is then no version of this ticket (every station's first ticket is "1").
        const std::optional<qint64> expected = tab.isTableOrder() ? std::optional<qint64>(tab.tabVersion.value_or(0)) : tab.tabVersion;
        const OpenTabCasResult result = _database.hospitality().saveOpenOrderTabRowWithCas(row, tab.items, expected, false, tab.storedLines);
        ++_ownOpenTabAnnouncements;
        tab.tabVersion = result.newVersion;
        if (result.conflict) {
            tab.items = result.mergedItems;
            if (tab.selectedItemIndex >= tab.items.size())
                tab.selectedItemIndex = -1;
            // The stored row may hold a partial payment taken on the other station.
            try {
                std::optional<QVariantMap> stored;
                if (tab.isTableOrder()) {
                    stored = _database.hospitality().getOpenOrderTabForTable(*tab.tableId);
                } else {
                    for (const QVariantMap& candidate : _database.hospitality().getOpenOrderTabs()) {
                        if (candidate.value(QStringLiteral("id")).toString() == tab.id)
                            stored = candidate;
                    }
                }
                if (stored && stored->value(QStringLiteral("id")).toString() == tab.id)
                    tab.paidPartialAmount = std::max(tab.paidPartialAmount, stored->value(QStringLiteral("paid_partial_amount")).toDouble());
            } catch (const std::exception& error) {
                kDebug("CartProvider") << "open tab read-back failed:" << error.what();
            }
            _lastConflictMessage = QStringLiteral("La commande de %1 a été modifiée sur un autre poste : ses articles ont été ajoutés à ce ticket.")
                                       .arg(tab.title);
            // The table shows the check as it now stands.
            _syncBoundTableIfNeeded(storedId);
        }
        tab.rememberStoredLines();
        _persistedTabIds.insert(storedId);
        _unsavedTabIds.remove(storedId);
        // Emptied here while another station's change came in that added nothing to it: the
        // merged ticket is still empty, so its row goes, at the version just written.
        if (result.conflict && !tab.isTableOrder() && tab.items.isEmpty() && tab.paidPartialAmount <= 0.001)
            _deleteStoredTabAtVersion(storedId, result.newVersion);
    } catch (const std::exception& error) {
        kDebug("CartProvider") << "open tab save failed:" << error.what();
        _unsavedTabIds.insert(storedId);
    }
    QMetaObject::invokeMethod(this, &CartProvider::_finishPersist, Qt::QueuedConnection);
}

bool CartProvider::_deleteStoredTabAtVersion(const QString& tabId, qint64 version)
{
    using Deletion = HospitalityStore::VersionedDeletion;
    Deletion outcome = Deletion::gone;
    ++_pendingPersistCount;
    try {
        outcome = _database.hospitality().deleteOpenOrderTabAtVersion(tabId, version);
        if (outcome == Deletion::deleted)
            ++_ownOpenTabAnnouncements;
    } catch (const std::exception& error) {
        kDebug("CartProvider") << "open tab delete failed:" << error.what();
    }
    if (outcome != Deletion::changed) {
        _persistedTabIds.remove(tabId);
        _unsavedTabIds.remove(tabId);
    }
    QMetaObject::invokeMethod(this, &CartProvider::_finishPersist, Qt::QueuedConnection);
    return outcome != Deletion::changed;
}

void CartProvider::_deletePersistedTabAsync(const std::optional<QString>& tabId, const std::optional<QString>& tableId)
{
    const bool hasTab = tabId && !tabId->isEmpty();
    const bool hasTable = tableId && !tableId->isEmpty();
    if (!hasTab && !hasTable)
        return;
    if (hasTab) {
        _persistedTabIds.remove(*tabId);
        _unsavedTabIds.remove(*tabId);
    }
    ++_pendingPersistCount;
    try {
        if (hasTable) {
            _database.hospitality().deleteOpenOrderTabByTableId(*tableId);
            ++_ownOpenTabAnnouncements;
        }
        if (hasTab) {
            _database.hospitality().deleteOpenOrderTab(*tabId);
            ++_ownOpenTabAnnouncements;
        }
    } catch (const std::exception& error) {
        kDebug("CartProvider") << "open tab delete failed:" << error.what();
    }
    QMetaObject::invokeMethod(this, &CartProvider::_finishPersist, Qt::QueuedConnection);
}

void CartProvider::_finishPersist()
{
    _pendingPersistCount = std::clamp(_pendingPersistCount - 1, 0, 9999);
    // An announcement heard while our own writes were pending may have been another station's:
    // it is honoured once they are done rather than lost.
    if (_pendingPersistCount == 0 && _reloadDeferred && !_isDisposed) {
        _reloadDeferred = false;
        loadPersistedOpenTabs();
    }
}

void CartProvider::_onOpenTabsUpdated()
{
    if (_isDisposed)
        return;
    // Our own write: the tabs in memory are already what it stored.
    if (_ownOpenTabAnnouncements > 0) {
        --_ownOpenTabAnnouncements;
        return;
    }
    if (_pendingPersistCount > 0) {
        _reloadDeferred = true;
        return;
    }
    loadPersistedOpenTabs();
}

OrderTab CartProvider::_buildOrderTabFromRow(const QVariantMap& row, const StoredLineList& stored,
                                             const QHash<qint64, Customer>& customers, const TabArticles& articles, size_t list) const
{
    QList<CartItem> lines;
    lines.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        // The usual line of a known article, read without its map; any other line is read from
        // its map below.
        if (stored.isDirect(i)) {
            if (const Product* known = articles.ofLine(list, i)) {
                try {
                    lines.append(CartItem::fromStoredLine(stored, i, *known));
                } catch (const std::exception& error) {
                    kWarning("CartProvider") << "Failed to decode an open tab line: " << error.what();
                    lines.append(CartItem::unreadable(stored.map(i), *known));
                }
                continue;
            }
        }
        const QVariantMap map = stored.map(i);
        const qint64 productId = CheckedNumber::truncatedInteger(map.value(QStringLiteral("product_id"))).value_or(0);
        const Product* product = articles.ofLine(list, i);
        std::optional<Product> substitute;
        if (!product) {
            const double price = CheckedNumber::finiteReal(map.value(QStringLiteral("unit_price_ttc"))).value_or(0);
            const double rate = CheckedNumber::finiteReal(map.value(QStringLiteral("vat_rate"))).value_or(0);
            product = &substitute.emplace(substituteProduct(map, productId, price, rate));
        }
        try {
            lines.append(CartItem::fromMap(map, *product));
        } catch (const std::exception& error) {
            // The bad line is kept, flagged, and so are the lines after it.
            kWarning("CartProvider") << "Failed to decode an open tab line: " << error.what();
            lines.append(CartItem::unreadable(map, *product));
        }
    }

    const QVariant customerValue = row.value(QStringLiteral("customer_id"));
    const qint64 customerId = customerValue.isValid() && !customerValue.isNull() ? customerValue.toLongLong() : 0;
    const QString customerName = row.value(QStringLiteral("customer_name")).toString();
    Customer customer = OrderTab::walkInCustomer();
    if (customerId > 0 && !SettingsProvider::isPassagerCustomerName(customerName)) {
        const auto known = customers.constFind(customerId);
        if (known != customers.cend()) {
            customer = *known;
        } else {
            customer = Customer();
            customer.id = customerId;
            customer.name = customerName.trimmed().isEmpty() ? QStringLiteral("Client Passager (Comptoir)") : customerName.trimmed();
            customer.isParticulier = 1;
        }
    }

    const QString id = row.value(QStringLiteral("id")).toString();
    const QString title = row.value(QStringLiteral("title")).toString();
    OrderTab tab(id.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : id, title.isEmpty() ? QStringLiteral("Commande") : title);
    tab.items = std::move(lines);
    tab.selectedCustomer = customer;
    tab.globalDiscountPercent = row.value(QStringLiteral("global_discount_percent")).toDouble();
    tab.globalDiscountAmount = row.value(QStringLiteral("global_discount_amount")).toDouble();
    tab.globalDiscountType = row.value(QStringLiteral("global_discount_type")).toString() == u"amount" ? DiscountType::amount
                                                                                                       : DiscountType::percentage;
    const auto course = textOrNone(row.value(QStringLiteral("active_course_override")));
    if (course)
        tab.activeCourseOverride = courseTypeFromString(*course);
    tab.tableId = textOrNone(row.value(QStringLiteral("table_id")));
    tab.tableName = textOrNone(row.value(QStringLiteral("table_name")));
    tab.floorName = textOrNone(row.value(QStringLiteral("floor_name")));
    const QVariant guests = row.value(QStringLiteral("guest_count"));
    tab.guestCount = guests.isValid() && !guests.isNull() ? guests.toLongLong() : 2;
    const QString serviceType = row.value(QStringLiteral("service_type")).toString();
    tab.serviceType = serviceType.isEmpty() ? QStringLiteral("dineIn") : serviceType;
    const auto call = textOrNone(row.value(QStringLiteral("call_number")));
    if (call)
        tab.callNumber = call->trimmed();
    tab.paidPartialAmount = row.value(QStringLiteral("paid_partial_amount")).toDouble();
    const QVariant storedNotes = row.value(QStringLiteral("notes"));
    tab.applyDecodedNotes(OrderTab::decodeNotesWithDelivery(
        storedNotes.isValid() && !storedNotes.isNull() ? std::optional<QString>(storedNotes.toString()) : std::nullopt));
    const QVariant version = row.value(QStringLiteral("tab_version"));
    if (version.isValid() && !version.isNull())
        tab.tabVersion = version.toLongLong();
    tab.rememberStoredLines();
    return tab;
}

namespace {

// Where the line selected before a reload is in the reloaded check. Another station's change
// (a tablet's line taken off above it) moves the lines: a price or discount typed on the pad
// would otherwise go onto the dish that took the selected one's place. A line without an id
// keeps its place.
int selectionAfterReload(const QList<CartItem>& items, int previous, const QString& previousLineId)
{
    if (!previousLineId.isEmpty()) {
        for (int i = 0; i < items.size(); ++i)
            if (items.at(i).lineId.value_or(QString()) == previousLineId)
                return i;
        return -1;
    }
    return previous >= 0 && previous < items.size() ? previous : -1;
}

QString selectedLineId(const OrderTab& tab)
{
    const int selected = tab.selectedItemIndex;
    if (selected < 0 || selected >= tab.items.size())
        return QString();
    return tab.items.at(selected).lineId.value_or(QString());
}

} // namespace

void CartProvider::_restoreActiveIndex(const std::optional<QString>& tabId, const std::optional<QString>& tableId, int prevSelectedItemIndex,
    const QString& prevSelectedLineId)
{
    if (_tabs.isEmpty()) {
        _activeTabIndex = 0;
        return;
    }
    int chosen = -1;
    if (tabId && !tabId->isEmpty())
        chosen = indexOfTab(*tabId);
    if (chosen < 0 && tableId && !tableId->isEmpty()) {
        for (int i = 0; i < _tabs.size() && chosen < 0; ++i) {
            if (_tabs.at(i).tableId == tableId)
                chosen = i;
        }
    }
    if (chosen < 0)
        chosen = std::clamp(_activeTabIndex, 0, int(_tabs.size()) - 1);
    _activeTabIndex = chosen;
    OrderTab& tab = _tabs[chosen];
    if (!prevSelectedLineId.isEmpty())
        tab.selectedItemIndex = selectionAfterReload(tab.items, prevSelectedItemIndex, prevSelectedLineId);
    else if (prevSelectedItemIndex >= 0 && prevSelectedItemIndex < tab.items.size())
        tab.selectedItemIndex = prevSelectedItemIndex;
}

void CartProvider::loadPersistedOpenTabs()
{
    if (_isDisposed)
        return;
    try {
        const QList<QVariantMap> rows = _database.hospitality().getOpenOrderTabs();
        const bool firstRestore = !std::exchange(_openTabsRestored, true);
        if (rows.isEmpty()) {
            if (_persistedTabIds.isEmpty())
                return;
            const auto activeId = std::optional<QString>(activeTab().id);
            const auto activeTable = activeTab().tableId;
            _tabs.removeIf([this](const OrderTab& tab) { return _persistedTabIds.contains(tab.id); });
            _persistedTabIds.clear();
            if (_tabs.isEmpty())
                _tabs.append(OrderTab(QStringLiteral("1"), QStringLiteral("Ticket 1")));
            _restoreActiveIndex(activeId, activeTable);
            notify();
            return;
        }

        // Each row's lines are decoded once; only the articles and customers they name are read.
        std::vector<StoredLineList> lineLists;
        lineLists.reserve(size_t(rows.size()));
        for (const QVariantMap& row : rows)
            lineLists.push_back(storedLines(row));
        const TabArticles articles(_database, _catalog.data(), lineLists);
        const QHash<qint64, Customer> customers = customersOfRows(_database, rows);

        QList<OrderTab> restored;
        qint64 highest = _nextCallNumber - 1;
        for (qsizetype r = 0; r < rows.size(); ++r) {
            restored.append(_buildOrderTabFromRow(rows.at(r), lineLists.at(size_t(r)), customers, articles, size_t(r)));
            // A delivery platform's order code (above 999) is none of the till's numbers: it would
            // set the counter back to the same number at every reload.
            if (const std::optional<qint64> number = restored.last().tillCallNumber())
                highest = std::max(highest, *number);
        }
        if (_isDisposed)
            return;
        // Raised past the numbers of the restored tickets, never sent back: after 999 a ticket
        // #999 of the last round would otherwise restart the round at 1 at every reload.
        if (highest >= _nextCallNumber)
            _nextCallNumber = std::max(_nextCallNumber, (highest % 999) + 1);

        const auto activeId = std::optional<QString>(activeTab().id);
        const auto activeTable = activeTab().tableId;
        const int selected = activeTab().selectedItemIndex;
        const QString selectedLine = selectedLineId(activeTab());

        QSet<QString> restoredIds;
        QSet<QString> restoredTables;
        for (const OrderTab& tab : restored) {
            restoredIds.insert(tab.id);
            if (tab.isTableOrder())
                restoredTables.insert(*tab.tableId);
        }
        // A table whose restored check is another tab of this till (moved there from another
        // table) has no room left for the tab that named it before.
        QSet<QString> tabIds;
        for (const OrderTab& tab : std::as_const(_tabs))
            tabIds.insert(tab.id);
        QSet<QString> tablesTakenByMovedChecks;
        for (const OrderTab& tab : restored)
            if (tab.isTableOrder() && tabIds.contains(tab.id))
                tablesTakenByMovedChecks.insert(*tab.tableId);
        _tabs.removeIf([&](const OrderTab& tab) {
            return _persistedTabIds.contains(tab.id) && !restoredIds.contains(tab.id)
                && (!tab.isTableOrder() || !restoredTables.contains(*tab.tableId)
                    || (tablesTakenByMovedChecks.contains(*tab.tableId) && tab.items.isEmpty() && !_unsavedTabIds.contains(tab.id)));
        });
        // The empty ticket a station starts on gives way to the stored checks. Later on the only
        // empty ticket is the one the cashier works on (a customer picked, a call number given,
        // the next article scanned): dropped, the cashier would land on another station's check.
        if (firstRestore && settings().isHospitalityMode && _tabs.size() == 1) {
            const OrderTab& only = _tabs.first();
            if (!_persistedTabIds.contains(only.id) && only.items.isEmpty() && !only.isTableOrder() && only.paidPartialAmount <= 0)
                _tabs.clear();
        }
        QStringList saveAgain;
        for (OrderTab& tab : restored) {
            // By id first: a check moved to a table is found again as itself, not in the place
            // of another tab that named that table.
            int match = -1;
            for (int i = 0; i < _tabs.size() && match < 0; ++i)
                if (_tabs.at(i).id == tab.id)
                    match = i;
            for (int i = 0; i < _tabs.size() && match < 0; ++i)
                if (tab.isTableOrder() && _tabs.at(i).tableId == tab.tableId)
                    match = i;
            if (match < 0) {
                _tabs.append(std::move(tab));
                continue;
            }
            // Lines this station could not store yet would be lost under the older row.
            if (_unsavedTabIds.contains(_tabs.at(match).id)) {
                saveAgain << _tabs.at(match).id;
                continue;
            }
            tab.selectedItemIndex = selectionAfterReload(tab.items, _tabs.at(match).selectedItemIndex, selectedLineId(_tabs.at(match)));
            _tabs[match] = std::move(tab);
        }
        if (_tabs.isEmpty())
            _tabs.append(OrderTab(QStringLiteral("1"), QStringLiteral("Ticket 1")));
        _persistedTabIds = restoredIds;
        _restoreActiveIndex(activeId, activeTable, selected, selectedLine);
        notify();
        for (const QString& id : std::as_const(saveAgain))
            _persistTabAsync(id);
    } catch (const std::exception& error) {
        kDebug("CartProvider") << "loadPersistedOpenTabs skipped: " << error.what();
    }
}

QSet<QString> CartProvider::_storedLineIdsOfTable(const QString& tableId) const
{
    QSet<QString> ids;
    try {
        const std::optional<QVariantMap> row = _database.hospitality().getOpenOrderTabForTable(tableId);
        if (!row)
            return ids;
        const StoredLineList lines = storedLines(*row);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QVariant value;
            if (lines.isDirect(i)) {
                value = lines.value(i, StoredLineList::LineId);
            } else {
                const QVariantMap map = lines.map(i);
                value = map.contains(QStringLiteral("line_id")) ? map.value(QStringLiteral("line_id")) : map.value(QStringLiteral("lineId"));
            }
            const QString id = value.toString().trimmed();
            if (!id.isEmpty())
                ids.insert(id);
        }
    } catch (const std::exception& error) {
        kDebug("CartProvider") << "stored check unread: " << error.what();
    }
    return ids;
}

bool CartProvider::loadOpenTabRow(const QVariantMap& row)
{
    if (_isDisposed)
        return false;
    try {
        std::vector<StoredLineList> lineLists;
        lineLists.push_back(storedLines(row));
        const TabArticles articles(_database, _catalog.data(), lineLists);
        OrderTab tab = _buildOrderTabFromRow(row, lineLists.front(), customersOfRows(_database, { row }), articles, 0);
        if (tab.items.isEmpty())
            return false;
        const QString tabId = tab.id;
        int match = -1;
        for (int i = 0; i < _tabs.size() && match < 0; ++i) {
            const OrderTab& existing = _tabs.at(i);
            if (existing.id == tab.id || (tab.isTableOrder() && existing.tableId == tab.tableId)
                || (tab.callNumber && !tab.callNumber->isEmpty() && existing.callNumber == tab.callNumber))
                match = i;
        }
        if (match >= 0) {
            _tabs[match] = std::move(tab);
            _activeTabIndex = match;
        } else if (_tabs.size() == 1 && _tabs.first().items.isEmpty() && !_tabs.first().isTableOrder()) {
            _tabs[0] = std::move(tab);
            _activeTabIndex = 0;
        } else {
            _tabs.append(std::move(tab));
            _activeTabIndex = int(_tabs.size()) - 1;
        }
        _persistedTabIds.insert(tabId);
        _pushCartTotalOrWelcomeToDisplay();
        notify();
        return true;
    } catch (const std::exception& error) {
        kDebug("CartProvider") << "loadOpenTabRow error: " << error.what();
        return false;
    }
}
