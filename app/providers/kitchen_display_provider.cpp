/*
 * Holds an in-memory copy of the kitchen tickets for one screen and turns kitchen actions into
 * store changes. loadOrders fills that copy, and the station view, the pick-up board and the item
 * totals are computed from it on demand. An action works out a set of line and order changes, has
 * the store apply it, then reloads silently, so the lists come from the database and not from
 * local edits. The database signal triggers the same reload, and changed() tells the screen to
 * read again. Once dispose() has run, neither reloads nor notifications happen.
 */
#include "providers/kitchen_display_provider.h"

#include <QHash>
#include <QMap>

#include <algorithm>

#include "core/database/pos_database.h"
#include "core/database/kitchen_store.h"
#include "core/database/hospitality_store.h"
#include "utils/log.h"

namespace {

// A void notice stays active even when its status is cancelled; only served takes it off. An
// ordinary ticket leaves on served or cancelled.
bool isActiveTicket(const KitchenOrder& o)
{
    if (o.isVoidNotice)
        return o.status != KitchenStatus::served;
    return o.status != KitchenStatus::served && o.status != KitchenStatus::cancelled;
}

// Ranks the statuses so that an advance moves the lines of an ordinary ticket forward only: a line
// changes when its rank is below the target's. With ready (3) as target, a preparing line (2)
// moves and a served one (4) stays. Served and cancelled share the top rank, so neither is pulled
// back.
int progressRank(KitchenStatus s)
{
    switch (s) {
    case KitchenStatus::held:
        return 0;
    case KitchenStatus::pending:
        return 1;
    case KitchenStatus::preparing:
        return 2;
    case KitchenStatus::ready:
        return 3;
    case KitchenStatus::served:
    case KitchenStatus::cancelled:
        return 4;
    }
    return 1;
}

// Held goes to preparing, while pending goes straight to ready. A void notice has a single step,
// to served, whatever its status. An empty result means there is no further step, and
// _advanceOrderStatus then returns without writing.
std::optional<KitchenStatus> nextStatus(const KitchenOrder& o, KitchenStatus s)
{
    if (o.isVoidNotice)
        return s == KitchenStatus::served ? std::nullopt : std::optional(KitchenStatus::served);
    switch (s) {
    case KitchenStatus::held:
        return KitchenStatus::preparing;
    case KitchenStatus::pending:
    case KitchenStatus::preparing:
        return KitchenStatus::ready;
    case KitchenStatus::ready:
        return KitchenStatus::served;
    default:
        return std::nullopt;
    }
}

// A line marked for all stations belongs to whichever station asks, so it can appear on several
// screens. Asking with station all would match only lines marked all, which is why callers handle
// that view separately.
bool ofStation(const KitchenOrderItem& line, KitchenStation station)
{
    return line.station == station || line.station == KitchenStation::all;
}

// The orders of one ticket, one per station, are called together. Tills number their tickets
// each on their own, so the ticket an order names tells two tills' same number apart. A kiosk's
// paid order names its sale instead (its numbers start again when the kiosk restarts); orders
// that name neither are matched on the number.
QString pickUpGroupKey(const KitchenOrder& o)
{
    const QString ticket = o.tabId.value_or(QString()).trimmed();
    if (!ticket.isEmpty())
        return QStringLiteral("tab_id::") + ticket;
    const QString sale = o.saleId.value_or(QString()).trimmed();
    if (!sale.isEmpty())
        return QStringLiteral("sale_id::") + sale;
    // "#12" and "12" give the same key, and the order type in front keeps a number used by two
    // types apart. An order without a number falls back to its own id and so forms a group alone.
    const QString number = o.orderNumber.trimmed().toUpper().remove(QLatin1Char('#'));
    return number.isEmpty() ? o.id : o.orderType.toLower() + QStringLiteral("::") + number;
}

// Cancelled counts as finished, so a cancelled line does not hold back the rest of its ticket.
bool doneStatus(KitchenStatus s)
{
    return s == KitchenStatus::served || s == KitchenStatus::cancelled;
}

} // namespace

KdsProvider::KdsProvider(PosDatabase& database, const KdsSettings& settings, KdsOutputs* outputs, QObject* parent)
    : QObject(parent)
    , _db(database)
    , _outputs(outputs)
{
    _currentStation = kitchenStationFromDefaultSetting(settings.defaultStation);
    _soundEnabled = settings.alertSound;
    _alertSoundSetting = settings.alertSound;
    _defaultStationSetting = settings.defaultStation;
    _warningMinutes = settings.warningMinutes;
    _urgentMinutes = settings.urgentMinutes;
    // Runs while _hasLoadedOnce is still false, so tickets already waiting at start-up raise no
    // alert.
    loadOrders();
    _kdsSubscription = connect(&_db, &PosDatabase::onKdsUpdated, this, [this] {
        if (!_disposed)
            loadOrders(true);
    });
    _refreshTimer.setInterval(15000);
    connect(&_refreshTimer, &QTimer::timeout, this, &KdsProvider::_safeNotify);
    _refreshTimer.start();
}

KdsProvider::~KdsProvider()
{
    dispose();
}

// May run more than once, as the destructor calls it again after an explicit call. The flag stops
// loadOrders and _safeNotify even if something still calls them.
void KdsProvider::dispose()
{
    _disposed = true;
    _refreshTimer.stop();
    disconnect(_kdsSubscription);
}

// The one place that emits changed(), so the disposed check covers every caller, the refresh timer
// included.
void KdsProvider::_safeNotify()
{
    if (!_disposed)
        emit changed();
}

// Both lists are read before any ticket list is replaced, so a read that throws leaves the
// previous tickets in place and is only logged. The loading flag is cleared and changed() goes out
// either way. A silent load skips the loading notification at the start.
void KdsProvider::loadOrders(bool silent)
{
    if (_disposed)
        return;
    if (!silent) {
        _isLoading = true;
        _safeNotify();
    }
    try {
        const QList<KitchenOrder> active = _db.kitchen().getKitchenOrders(true);
        const QList<KitchenOrder> served = _db.kitchen().getServedKitchenOrders(_servedOrderIds, 20);
        QSet<QString> ids;
        bool anyNew = false;
        bool anyVoid = false;
        for (const KitchenOrder& o : active) {
            if (!isActiveTicket(o))
                continue;
            ids.insert(o.id);
            if (_hasLoadedOnce && !_seenOrderIds.contains(o.id)) {
                anyNew = true;
                anyVoid = anyVoid || o.isVoidNotice;
            }
        }
        // Replaced, not added to: a ticket that was served and then recalled is missing from the
        // last set, so it counts as new and sounds again.
        _seenOrderIds = ids;
        // Needs both the saved setting and the screen's own switch. One sound plays per load
        // however many tickets arrived, and a single void notice among them selects the error
        // sound.
        if (anyNew && _alertSoundSetting && _soundEnabled && _outputs) {
            if (anyVoid)
                _outputs->playError();
            else
                _outputs->playSuccess();
        }
        _hasLoadedOnce = true;
        _orders = active;
        QList<KitchenOrder> recent = served;
        // Tickets served from this display come first, latest first because their ids are
        // prepended; the others follow by creation time, newest first. With served ids [B, A] and
        // another ticket C the result is B, A, C. recallLastServedOrder relies on this by taking
        // the first entry.
        std::stable_sort(recent.begin(), recent.end(), [this](const KitchenOrder& a, const KitchenOrder& b) {
            const qsizetype ia = _servedOrderIds.indexOf(a.id);
            const qsizetype ib = _servedOrderIds.indexOf(b.id);
            if ((ia >= 0) != (ib >= 0))
                return ia >= 0;
            if (ia >= 0)
                return ia < ib;
            return a.createdAt > b.createdAt;
        });
        _recentServedOrders = recent.mid(0, 20);
    } catch (const std::exception& error) {
        kWarning("KdsProvider") << "Error loading kitchen orders: " + QString::fromUtf8(error.what());
    }
    _isLoading = false;
    _safeNotify();
}

// Sums up a station's lines in one status. The tests run from finished down to held and their
// order matters, since a later one also accepts what an earlier one has taken: ready plus
// cancelled gives ready, ready plus pending gives preparing, and all cancelled gives served.
KitchenStatus KdsProvider::_effectiveStationStatus(const KitchenOrder& ticket, const std::vector<KitchenOrderItem>& lines) const
{
    const auto all = [&](auto predicate) { return std::all_of(lines.begin(), lines.end(), predicate); };
    const auto any = [&](auto predicate) { return std::any_of(lines.begin(), lines.end(), predicate); };
    if (ticket.isVoidNotice) {
        if (!lines.empty() && all([](const KitchenOrderItem& l) { return l.status == KitchenStatus::served; }))
            return KitchenStatus::served;
        return ticket.status == KitchenStatus::served ? KitchenStatus::served : KitchenStatus::pending;
    }
    // An empty list would satisfy the next test and make the ticket look served.
    if (lines.empty())
        return ticket.status;
    if (all([](const KitchenOrderItem& l) { return doneStatus(l.status); }))
        return KitchenStatus::served;
    if (all([](const KitchenOrderItem& l) { return l.status == KitchenStatus::ready || doneStatus(l.status); }))
        return KitchenStatus::ready;
    if (any([](const KitchenOrderItem& l) { return l.status == KitchenStatus::preparing || l.status == KitchenStatus::ready || l.status == KitchenStatus::served; }))
        return KitchenStatus::preparing;
    if (ticket.status == KitchenStatus::held || all([](const KitchenOrderItem& l) { return l.status == KitchenStatus::held; }))
        return KitchenStatus::held;
    return KitchenStatus::pending;
}

// Returns copies whose items are cut down to the station's own lines, which is why the actions
// look the ticket up again through fullTicket. A ticket that lies wholly with the station keeps
// its stored status.
QList<KitchenOrder> KdsProvider::_ordersForStation(KitchenStation station) const
{
    QList<KitchenOrder> result;
    for (const KitchenOrder& ticket : _orders) {
        if (!isActiveTicket(ticket))
            continue;
        if (station == KitchenStation::all) {
            result.append(ticket);
            continue;
        }
        std::vector<KitchenOrderItem> mine;
        bool others = false;
        for (const KitchenOrderItem& line : ticket.items) {
            if (ofStation(line, station))
                mine.push_back(line);
            else
                others = true;
        }
        if (mine.empty()) {
            // A void notice without lines has nothing to match, so its own station decides; with
            // no station set it shows on every screen.
            if (ticket.isVoidNotice && ticket.items.empty() && (!ticket.station || *ticket.station == KitchenStation::all || *ticket.station == station))
                result.append(ticket);
            continue;
        }
        KitchenOrder copy = ticket;
        copy.items = mine;
        // On a shared ticket the stored status speaks for all stations, so this one's is derived
        // from its own lines. Once those are all served the ticket leaves this screen, even while
        // another station is still working on it.
        if (others) {
            const KitchenStatus status = _effectiveStationStatus(ticket, mine);
            if (status == KitchenStatus::served || (status == KitchenStatus::cancelled && !ticket.isVoidNotice))
                continue;
            copy.status = status;
        }
        result.append(copy);
    }
    return result;
}

// Shows each group once, through its first order, and calls it ready only when all its orders are.
// A ticket with one order ready and one preparing therefore appears under preparing.
QList<KitchenOrder> KdsProvider::boardCandidatesByGroup(bool ready) const
{
    // Keeps the groups in the order the tickets were loaded, since a QHash iterates in no fixed
    // order.
    QStringList order;
    QHash<QString, QList<KitchenOrder>> groups;
    for (const KitchenOrder& o : _orders) {
        // Held, served and cancelled orders are dropped before grouping, so one already served
        // does not hold its group back: served plus ready counts as ready.
        if (!o.isVisibleOnTv() || (o.status != KitchenStatus::pending && o.status != KitchenStatus::preparing && o.status != KitchenStatus::ready))
            continue;
        const QString key = pickUpGroupKey(o);
        if (!groups.contains(key))
            order << key;
        groups[key].append(o);
    }
    QList<KitchenOrder> result;
    for (const QString& key : order) {
        const QList<KitchenOrder>& group = groups[key];
        const bool allReady = std::all_of(group.begin(), group.end(), [](const KitchenOrder& o) { return o.status == KitchenStatus::ready; });
        if (allReady == ready)
            result.append(group.first());
    }
    return result;
}

QList<KitchenOrder> KdsProvider::readyOrders() const { return boardCandidatesByGroup(true); }
QList<KitchenOrder> KdsProvider::preparingOrders() const { return boardCandidatesByGroup(false); }

// Totals what the current station still has to make, so ready lines and held tickets are left out.
// Labels are trimmed before adding: 2 of "Tea" and 1 of "Tea " give 3, while labels that differ in
// case stay apart.
QList<QPair<QString, double>> KdsProvider::allDayItemCounts() const
{
    QMap<QString, double> totals;
    for (const KitchenOrder& ticket : _ordersForStation(_currentStation)) {
        if (ticket.isVoidNotice || ticket.status == KitchenStatus::held || ticket.status == KitchenStatus::ready || doneStatus(ticket.status))
            continue;
        for (const KitchenOrderItem& line : ticket.items) {
            const QString label = line.productLabel.trimmed();
            if ((line.status == KitchenStatus::pending || line.status == KitchenStatus::preparing) && !label.isEmpty() && line.quantity > 0)
                totals[label] += line.quantity;
        }
    }
    QList<QPair<QString, double>> counts;
    for (auto it = totals.constBegin(); it != totals.constEnd(); ++it)
        counts.append({ it.key(), it.value() });
    std::stable_sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
        if (a.second != b.second)
            return a.second > b.second;
        return a.first < b.first;
    });
    return counts;
}

// Needs no reload, because _orders holds the tickets of all stations and the view is filtered when
// read.
void KdsProvider::setStation(KitchenStation station)
{
    if (station == _currentStation)
        return;
    _currentStation = station;
    _safeNotify();
}

// Flips only the screen's switch; _alertSoundSetting keeps its value until _onSettingsChanged
// brings a new one.
void KdsProvider::toggleSound()
{
    _soundEnabled = !_soundEnabled;
    _safeNotify();
    if (_outputs)
        _outputs->saveAlertSound(_soundEnabled);
}

// Compares with the last settings received, not with the current state, so a station or sound
// choice made on the screen survives a change to some other setting.
void KdsProvider::_onSettingsChanged(const KdsSettings& settings)
{
    if (_disposed)
        return;
    bool any = false;
    if (settings.defaultStation != _defaultStationSetting) {
        _defaultStationSetting = settings.defaultStation;
        _currentStation = kitchenStationFromDefaultSetting(settings.defaultStation);
        any = true;
    }
    if (settings.alertSound != _alertSoundSetting) {
        _alertSoundSetting = settings.alertSound;
        _soundEnabled = settings.alertSound;
        any = true;
    }
    if (settings.warningMinutes != _warningMinutes || settings.urgentMinutes != _urgentMinutes) {
        _warningMinutes = settings.warningMinutes;
        _urgentMinutes = settings.urgentMinutes;
        any = true;
    }
    if (any)
        _safeNotify();
}

// Screens hold tickets cut down to one station. Deciding from such a copy would overlook the other
// stations' lines, so the loaded ticket is preferred, and the given one serves only when its id is
// no longer loaded.
KitchenOrder KdsProvider::fullTicket(const KitchenOrder& ticket) const
{
    for (const KitchenOrder& o : _orders) {
        if (o.id == ticket.id)
            return o;
    }
    return ticket;
}

// Removing the id first moves a ticket served again to the front without a duplicate. The list
// stops at 40 ids.
void KdsProvider::_recordServedOrder(const QString& id)
{
    _servedOrderIds.removeAll(id);
    _servedOrderIds.prepend(id);
    while (_servedOrderIds.size() > 40)
        _servedOrderIds.removeLast();
}

// On a ticket shared with other stations only the current station's lines advance, and the order
// status follows from all lines together. Otherwise the whole ticket takes one step.
void KdsProvider::_advanceOrderStatus(const KitchenOrder& given)
{
    const KitchenOrder ticket = fullTicket(given);
    KitchenStore::KitchenTicketStatusChange change { ticket.id, {}, std::nullopt, false };
    const bool mine = std::any_of(ticket.items.begin(), ticket.items.end(), [&](const KitchenOrderItem& l) { return ofStation(l, _currentStation); });
    const bool others = std::any_of(ticket.items.begin(), ticket.items.end(), [&](const KitchenOrderItem& l) { return !ofStation(l, _currentStation); });
    if (_currentStation != KitchenStation::all && mine && others) {
        std::vector<KitchenOrderItem> lines;
        for (const KitchenOrderItem& l : ticket.items) {
            if (ofStation(l, _currentStation))
                lines.push_back(l);
        }
        // The step starts from this station's own progress: if its lines are all pending they go
        // to ready, though the ticket may already be preparing because of another station.
        const auto next = nextStatus(ticket, _effectiveStationStatus(ticket, lines));
        if (!next)
            return;
        QSet<QString> changedIds;
        for (const KitchenOrderItem& l : lines) {
            if (ticket.isVoidNotice || progressRank(l.status) < progressRank(*next)) {
                change.lines.append({ l.id, *next });
                changedIds.insert(l.id);
            }
        }
        // The statuses as they will stand after the change. If this station's line becomes ready
        // while another's is pending, a pending ticket goes to preparing; if all are then ready,
        // it goes to ready. When no case fits, the order status is left out of the change.
        std::vector<KitchenStatus> statuses;
        for (const KitchenOrderItem& l : ticket.items)
            statuses.push_back(changedIds.contains(l.id) ? *next : l.status);
        const auto all = [&](auto p) { return std::all_of(statuses.begin(), statuses.end(), p); };
        const auto any = [&](auto p) { return std::any_of(statuses.begin(), statuses.end(), p); };
        if (all([](KitchenStatus s) { return doneStatus(s); })) {
            change.orderStatus = KitchenStatus::served;
        } else if (!ticket.isVoidNotice && all([](KitchenStatus s) { return s == KitchenStatus::ready || doneStatus(s); }) && ticket.status != KitchenStatus::ready) {
            change.orderStatus = KitchenStatus::ready;
        } else if (!ticket.isVoidNotice && any([](KitchenStatus s) { return s == KitchenStatus::preparing || s == KitchenStatus::ready || s == KitchenStatus::served; })
            && (ticket.status == KitchenStatus::pending || ticket.status == KitchenStatus::held)) {
            change.orderStatus = KitchenStatus::preparing;
        }
        change.derivedFromLines = true;
    } else {
        const auto next = nextStatus(ticket, ticket.status);
        if (!next)
            return;
        // Releasing a held ticket moves only the lines that are still held; lines with another
        // status keep it.
        if (ticket.status == KitchenStatus::held) {
            for (const KitchenOrderItem& l : ticket.items) {
                if (l.status == KitchenStatus::held)
                    change.lines.append({ l.id, *next });
            }
        } else if (!ticket.isVoidNotice && (*next == KitchenStatus::ready || *next == KitchenStatus::served)) {
            for (const KitchenOrderItem& l : ticket.items) {
                if (l.status != KitchenStatus::cancelled && progressRank(l.status) < progressRank(*next))
                    change.lines.append({ l.id, *next });
            }
        }
        change.orderStatus = *next;
    }
    // Throws before anything is recorded here when the store refuses: the ticket is not served.
    _db.kitchen().applyKitchenTicketStatusChange(change);
    const bool served = change.orderStatus == KitchenStatus::served;
    if (served && !ticket.isVoidNotice)
        _recordServedOrder(ticket.id);
    // Has to precede the table update, which searches _orders for open tickets: in the old list
    // the ticket just served would still look open and block it.
    loadOrders(true);
    if (served)
        _syncTableStatusAfterKdsServed(ticket.tableId);
}

// Ready and served lines go back to pending, others become ready. The direction comes from the
// line as passed in, not from the loaded ticket.
void KdsProvider::toggleItemStatus(const KitchenOrder& given, const KitchenOrderItem& line)
{
    if (given.isVoidNotice)
        return;
    const KitchenOrder ticket = fullTicket(given);
    const KitchenStatus status = line.status == KitchenStatus::ready || line.status == KitchenStatus::served ? KitchenStatus::pending : KitchenStatus::ready;
    KitchenStore::KitchenTicketStatusChange change { ticket.id, { { line.id, status } }, std::nullopt, true };
    // The first line ticked shows that work has begun. Unticking leaves the order status out of
    // the change.
    if (status == KitchenStatus::ready && ticket.status == KitchenStatus::pending)
        change.orderStatus = KitchenStatus::preparing;
    _db.kitchen().applyKitchenTicketStatusChange(change);
    loadOrders(true);
}

// Returns the order and its served lines to ready; cancelled lines stay cancelled. The id is
// forgotten only after the store has accepted the change.
void KdsProvider::recallOrder(const KitchenOrder& ticket)
{
    KitchenStore::KitchenTicketStatusChange change { ticket.id, {}, KitchenStatus::ready, false };
    for (const KitchenOrderItem& l : ticket.items) {
        if (l.status == KitchenStatus::served)
            change.lines.append({ l.id, KitchenStatus::ready });
    }
    _db.kitchen().applyKitchenTicketStatusChange(change);
    _servedOrderIds.removeAll(ticket.id);
    loadOrders(true);
}

std::optional<KitchenOrder> KdsProvider::recallLastServedOrder()
{
    if (_recentServedOrders.isEmpty())
        return std::nullopt;
    // Copied because recallOrder reloads and replaces the list. The caller thus receives the
    // ticket as it was before the recall.
    const KitchenOrder ticket = _recentServedOrders.first();
    recallOrder(ticket);
    return ticket;
}

// Moves the table on once no ordinary ticket for it is unfinished; open void notices do not count.
// An exception is only logged, since the ticket itself is already stored as served.
void KdsProvider::_syncTableStatusAfterKdsServed(const std::optional<QString>& tableId)
{
    if (!tableId || tableId->trimmed().isEmpty())
        return;
    for (const KitchenOrder& o : _orders) {
        if (o.tableId == tableId && !o.isVoidNotice && !doneStatus(o.status))
            return;
    }
    try {
        const auto table = _db.hospitality().getTable(*tableId);
        // Only a table still waiting on the kitchen is changed, so any other status it has taken
        // meanwhile is kept.
        if (table && table->status == TableStatus::kitchenSent)
            _db.hospitality().updateTableStatus(*tableId, TableStatus::occupied);
    } catch (const std::exception& error) {
        kWarning("KdsProvider") << "_syncTableStatusAfterKdsServed error: " + QString::fromUtf8(error.what());
    }
}
