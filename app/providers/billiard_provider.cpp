/*
 * Runs the timed and per-game sessions of the leisure tables, with the open session of a table
 * held in a map keyed by table id. A typical action derives a changed copy of the held session,
 * puts it in the map, tells listeners, writes it to the database, drives the lamp relay and then
 * announces the update. Updates announced from outside reload the map. At checkout the session
 * becomes a time line on the table's ticket, and its amount and instant are remembered, so that
 * the later payment closes the game at the price shown.
 */
#include "providers/billiard_provider.h"

#include <QUuid>

#include <algorithm>

#include "core/database/pos_database.h"
#include "core/database/hospitality_store.h"
#include "providers/restaurant_provider.h"
#include "utils/log.h"
#include "utils/money.h"

BilliardProvider& BilliardProvider::instance()
{
    static BilliardProvider provider(PosDatabase::instance(), RestaurantProvider::instance());
    return provider;
}

BilliardProvider::BilliardProvider(PosDatabase& database, RestaurantProvider& restaurant, QObject* parent)
    : QObject(parent)
    , _db(database)
    , _restaurant(restaurant)
{
    // The ticker is set up here but not started: _syncTickerState starts it once an active session
    // is held.
    _ticker.setInterval(1000);
    connect(&_ticker, &QTimer::timeout, this, &BilliardProvider::_onTick);
    // An update announced by this object comes back through the same signal. It is counted off
    // instead of reloading what the map already holds; an update from elsewhere that finds the
    // counter at 0 reloads.
    _billiardSubscription = connect(&_db, &PosDatabase::onBilliardUpdated, this, [this] {
        if (_selfDbEventsPending > 0) {
            --_selfDbEventsPending;
            return;
        }
        loadOpenSessions();
    });
    // Transfers and merges come from the restaurant side; following them keeps a game under the id
    // of the table it is now played on.
    _restaurantSubscriptions << connect(&_restaurant, &RestaurantProvider::tableTransferred, this, &BilliardProvider::transferSession);
    _restaurantSubscriptions << connect(&_restaurant, &RestaurantProvider::tablesMerged, this, &BilliardProvider::syncAfterTableMerge);
}

BilliardProvider::~BilliardProvider()
{
    dispose();
}

// Stops the ticks and the outside signals, so that neither alters the sessions afterwards. The
// destructor calls it too; a second call finds nothing left to disconnect.
void BilliardProvider::dispose()
{
    _ticker.stop();
    disconnect(_billiardSubscription);
    for (const auto& connection : _restaurantSubscriptions)
        disconnect(connection);
    _restaurantSubscriptions.clear();
}

// Returns a copy, which callers go on using after the map entry is removed or replaced.
std::optional<BilliardSession> BilliardProvider::sessionForTable(const QString& tableId) const
{
    const auto it = _sessionsByTable.constFind(tableId);
    if (it == _sessionsByTable.constEnd())
        return std::nullopt;
    return *it;
}

bool BilliardProvider::_isSyntheticBilliardCartItem(const CartItem& line)
{
    return BilliardSession::isTimeLine(line.product.id, line.product.ref);
}

// Drops a line when it is a time line and belongs to this session. Ordinary articles stay, and so
// does the time line of another game on the same ticket.
QList<CartItem> BilliardProvider::withoutTimeOf(const BilliardSession& session, const QList<CartItem>& lines)
{
    QList<CartItem> kept;
    for (const CartItem& line : lines) {
        if (!_isSyntheticBilliardCartItem(line) || !session.ownsTimeLine(line.lineId))
            kept.append(line);
    }
    return kept;
}

// Raising the generation tells a load in progress that its rows may be older than the map. Code
// that removes a finished game without calling this raises it by hand.
void BilliardProvider::store(const BilliardSession& session)
{
    ++_mutationGeneration;
    _sessionsByTable.insert(session.tableId, session);
}

// Lets the warning and the end alert sound again for this session, as an extension needs, and
// drops the marks of a game that has ended.
void BilliardProvider::forgetPrepaidMarks(const QString& sessionId)
{
    _prepaidWarnedIds.remove(sessionId);
    _prepaidExpiredIds.remove(sessionId);
}

// The counter goes up before the signal is sent, since a directly connected slot runs inside the
// notification and must already find it raised.
void BilliardProvider::_emitSelfDbUpdate()
{
    ++_selfDbEventsPending;
    _db.notifyBilliardUpdated();
}

// Replaces the map with the open sessions of the database, so a game closed on another station
// disappears here as well. If the read throws, the held sessions stay and the failure is logged.
void BilliardProvider::loadOpenSessions()
{
    const quint64 generation = _mutationGeneration;
    try {
        const QList<BilliardSession> sessions = _db.hospitality().getOpenBilliardSessions();
        if (generation != _mutationGeneration)
            return; // a local change happened meanwhile: the read may predate it
        _sessionsByTable.clear();
        for (const BilliardSession& session : sessions)
            _sessionsByTable.insert(session.tableId, session);
        // Must follow the refill of the map: it compares the remembered checkout amounts with the
        // sessions now held.
        followGamesChangedElsewhere();
        _syncTickerState();
        emit changed();
    } catch (const std::exception& error) {
        kWarning("BilliardProvider") << "Error loading open sessions: " + QString::fromUtf8(error.what());
    }
}

// A game changed on another station (a tablet's added game, its adjustment) after its time was
// put on the table's check: the check's line is reckoned again at the same instant, so that the
// payment asks for what the game now costs, and a payment already under way on the old amount is
// refused as a changed check instead of ending the game for less.
void BilliardProvider::followGamesChangedElsewhere()
{
    if (!_cart)
        return;
    for (auto it = _checkoutSnapshots.begin(); it != _checkoutSnapshots.end(); ++it) {
        const auto held = sessionForTable(it.key());
        // Snapshots are keyed by table, so the session id is compared too: the table may hold a
        // newer game than the one put on the check.
        if (!held || held->id != it->sessionId || !held->isOpen())
            continue;
        // Priced at billedAt, not now: time played since the check was drawn up must not show as a
        // change. If 40 was remembered and the new reckoning gives 50, the line is rewritten; an
        // equal amount leaves the ticket alone.
        const Product product = buildSyntheticProductForSession(*held, it->billedAt);
        if (Money::isZero(product.priceTtc - it->amount))
            continue;
        const auto tab = _cart->findTabForTable(it.key());
        if (!tab)
            continue;
        QList<CartItem> lines = tab->lines;
        bool found = false;
        for (CartItem& line : lines) {
            if (_isSyntheticBilliardCartItem(line) && line.lineId == held->timeLineId()) {
                // The new line keeps its place on the ticket and its line id, which
                // markSessionBilledForTable looks for among the paid lines.
                CartItem::Init init;
                init.sentToKitchenQty = 1;
                init.note = held->notes;
                init.lineId = held->timeLineId();
                line = CartItem(product, 1, init);
                found = true;
            }
        }
        // The remembered amount moves together with the line: when the ticket no longer carries
        // that line, the snapshot is left as it was.
        if (!found)
            continue;
        it->amount = product.priceTtc;
        _cart->setTabLines(it.key(), lines);
    }
}

// Paused sessions do not count, so the ticker rests while nothing is being played. A running
// ticker is not started again, because that would restart the second in progress.
void BilliardProvider::_syncTickerState()
{
    const bool anyActive = std::any_of(_sessionsByTable.cbegin(), _sessionsByTable.cend(),
        [](const BilliardSession& s) { return s.status == BilliardSessionStatus::active; });
    if (anyActive && !_ticker.isActive())
        _ticker.start();
    else if (!anyActive && _ticker.isActive())
        _ticker.stop();
}

void BilliardProvider::_onTick()
{
    if (_sessionsByTable.isEmpty()) {
        _syncTickerState();
        return;
    }
    const QDateTime at = now();
    // The setting is held within 1 to 30 minutes: the default 2 gives 120 seconds, and 0 would
    // still warn 60 seconds ahead.
    const qint64 warningSeconds = std::clamp(_settings.prepaidWarningMinutes, 1, 30) * 60LL;
    for (const BilliardSession& session : std::as_const(_sessionsByTable)) {
        if (session.status != BilliardSessionStatus::active || session.billingMode != BilliardBillingMode::prepaid || session.prepaidMinutes < 1)
            continue;
        // The end is tested before the warning: 30 prepaid minutes are over at 1800 elapsed
        // seconds, and a game first seen after that gets the end alert without a late warning
        // beep.
        if (session.elapsedDuration(at).count() >= session.prepaidMinutes * 60) {
            if (!_prepaidExpiredIds.contains(session.id)) {
                _prepaidExpiredIds.insert(session.id);
                if (_sounds)
                    _sounds->playError();
            }
            continue;
        }
        const qint64 remaining = session.remainingPrepaidDuration(at).count();
        // With a 120-second warning, 121 seconds left do nothing and 120 beep; the remembered id
        // then keeps the next ticks silent.
        if (remaining >= 1 && remaining <= warningSeconds && !_prepaidWarnedIds.contains(session.id)) {
            _prepaidWarnedIds.insert(session.id);
            if (_sounds)
                _sounds->playBeep();
        }
    }
    emit changed();
}

// The former relays get an empty listener, which stops their deliveries, before the new ones are
// connected. Null leaves the tables without relay commands.
void BilliardProvider::setRelays(BilliardRelays* relays)
{
    if (_relays == relays)
        return;
    if (_relays)
        _relays->setOutcomeListener({});
    _relays = relays;
    if (_relays)
        _relays->setOutcomeListener([](const RestaurantTable& table, const BilliardRelays::Result& result) {
            _reportRelayOutcome(table, result);
        });
}

// Handles both the immediate answer of a command and the outcome delivered later. A failure marked
// softwareOnly is not logged.
void BilliardProvider::_reportRelayOutcome(const RestaurantTable& table, const BilliardRelays::Result& result)
{
    if (result.pending)
        return; // the outcome comes later through the listener
    if (!result.success && !result.softwareOnly)
        kWarning("BilliardProvider") << "Relay warning: " + table.name + QStringLiteral(" : ") + result.message;
}

// A relay fault is logged and goes no further: the change to the game has already been saved and
// must not be reported as failed because of the lamp. A table without a relay type sends nothing.
void BilliardProvider::_dispatchRelayCommand(const RestaurantTable& table, RelayCommand command)
{
    if (table.relayType == BilliardRelayType::none || !_relays)
        return;
    try {
        const BilliardRelays::Result result = command == RelayCommand::start ? _relays->onSessionStarted(table)
            : command == RelayCommand::stop                                  ? _relays->onSessionStopped(table)
                                                                             : _relays->triggerCoinPulse(table);
        _reportRelayOutcome(table, result);
    } catch (const std::exception& error) {
        kWarning("BilliardProvider") << "Relay exception: " + table.name + QStringLiteral(" : Relais matériel injoignable (") + QString::fromUtf8(error.what()) + QLatin1Char(')');
    }
}

// Turns the session, as it stands at the given instant, into a product the cart can sell. Taking
// the instant as an argument lets followGamesChangedElsewhere reckon a line again for the moment
// it was first billed.
Product BilliardProvider::buildSyntheticProductForSession(const BilliardSession& session, const QDateTime& at) const
{
    Product product;
    product.id = session.timeArticleId();
    // A table named "Billard 2" gives LOISIR-BILLARD2.
    product.ref = QStringLiteral("LOISIR-") + session.tableName.toUpper().remove(QLatin1Char(' '));
    product.label = session.buildReceiptLineLabel(at);
    product.priceTtc = session.calculateCurrentAmount(at);
    product.vatRate = _settings.vatEnabled ? _settings.defaultVatRate : 0;
    // The session amount includes tax, so the net price is worked back: 60 at 20 % gives 60 / 1.2
    // = 50. With VAT off the rate is 0 and both prices are equal.
    product.priceHt = product.vatRate > 0 ? product.priceTtc / (1 + product.vatRate / 100) : product.priceTtc;
    product.stockReel = 9999;
    product.isService = 1;
    product.category = QStringLiteral("Billard & Loisirs");
    product.kitchenStation = QStringLiteral("none");
    return product;
}

BilliardSession BilliardProvider::startSession(const RestaurantTable& table, BilliardBillingMode billingMode, const std::optional<QString>& floorName,
    qint64 gamesCount, const QString& operatorName, qint64 prepaidMinutes)
{
    const QDateTime at = now();
    BilliardSession session;
    session.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    session.tableId = table.id;
    session.tableName = table.name;
    session.floorName = floorName ? *floorName : _restaurant.floorNameForId(table.floorId);
    // A game started on a dining table is recorded as a pool game; the table itself is not changed
    // here.
    session.tableKind = table.tableKind == TableKind::dining ? TableKind::billiardPool : table.tableKind;
    session.billingMode = billingMode;
    session.status = BilliardSessionStatus::active;
    session.startedAt = at;
    session.updatedAt = at;
    // The count that does not fit the billing mode is set to 0. A prepaid request for 0 minutes
    // becomes 5 and one for 1000 becomes 720; a per-game start with 0 games becomes 1.
    session.prepaidMinutes = billingMode == BilliardBillingMode::prepaid ? std::clamp<qint64>(prepaidMinutes, 5, 720) : 0;
    session.gamesCount = billingMode == BilliardBillingMode::perGame ? std::clamp<qint64>(gamesCount, 1, 99) : 0;
    // The rates are copied into the session, the table's own when above 0, otherwise the default.
    // A later change of the settings thus leaves a running game on the rates it started with.
    session.hourlyRate = table.hourlyRate > 0 ? table.hourlyRate : _settings.defaultHourlyRate;
    session.nightHourlyRate = table.nightHourlyRate > 0 ? table.nightHourlyRate : _settings.defaultNightHourlyRate;
    session.perGameRate = table.perGameRate > 0 ? table.perGameRate : _settings.defaultPerGameRate;
    session.nightStartHour = _settings.nightStartHour;
    session.minChargeMinutes = _settings.minChargeMinutes;
    session.roundingMinutes = _settings.roundingMinutes;
    session.operatorName = operatorName;

    store(session);
    // An amount remembered for an earlier game on this table must not price the new one.
    _checkoutSnapshots.remove(table.id);
    forgetPrepaidMarks(session.id);
    _syncTickerState();
    emit changed();
    _db.hospitality().saveBilliardSession(session, false);
    // The game is stored and its clock runs from here: a failure to seat the table must not
    // report it failed, or a second start would store a second game on the same table.
    try {
        _restaurant.openTableOrder(table, table.guestCount > 0 ? table.guestCount : 2, operatorName, session.calculateCurrentAmount(at));
    } catch (const std::exception& error) {
        kWarning("BilliardProvider") << "Table order after a started game failed: " + QString::fromUtf8(error.what());
    }
    _dispatchRelayCommand(table, RelayCommand::start);
    _emitSelfDbUpdate();
    return session;
}

// Returns none unless the table holds an active session. The start of the pause is stored with the
// session, and resumeSession turns it into paused seconds.
std::optional<BilliardSession> BilliardProvider::pauseSession(const QString& tableId, const std::optional<QString>& supervisorName, const RestaurantTable& table)
{
    const auto held = sessionForTable(tableId);
    if (!held || held->status != BilliardSessionStatus::active)
        return std::nullopt;
    const QDateTime at = now();
    BilliardSession::Changes changes;
    changes.status = BilliardSessionStatus::paused;
    changes.pausedAt = at;
    changes.supervisorName = supervisorName ? supervisorName : held->supervisorName;
    changes.updatedAt = at;
    const BilliardSession paused = held->copyWith(changes);
    store(paused);
    // Pausing the last active game stops the ticker.
    _syncTickerState();
    emit changed();
    _db.hospitality().saveBilliardSession(paused, false);
    _dispatchRelayCommand(table, RelayCommand::stop);
    _emitSelfDbUpdate();
    return paused;
}

std::optional<BilliardSession> BilliardProvider::resumeSession(const QString& tableId, const RestaurantTable& table)
{
    const auto held = sessionForTable(tableId);
    if (!held || held->status != BilliardSessionStatus::paused)
        return std::nullopt;
    const QDateTime at = now();
    // A pause from 18:10 to 18:25 adds 900 seconds to those already counted. A clock set back
    // gives 0 rather than a negative pause, and a single pause counts for at most 604800 seconds,
    // seven days.
    const qint64 pausedSeconds = held->pausedAt.isValid() ? std::clamp<qint64>(held->pausedAt.secsTo(at), 0, 604800) : 0;
    BilliardSession::Changes changes;
    changes.status = BilliardSessionStatus::active;
    changes.pausedTotalSeconds = held->pausedTotalSeconds + pausedSeconds;
    changes.clearPausedAt = true;
    changes.updatedAt = at;
    const BilliardSession resumed = held->copyWith(changes);
    store(resumed);
    _syncTickerState();
    emit changed();
    _db.hospitality().saveBilliardSession(resumed, false);
    _dispatchRelayCommand(table, RelayCommand::start);
    _emitSelfDbUpdate();
    return resumed;
}

// Switches an open session to prepaid whatever its billing mode was; zero or negative minutes are
// refused.
std::optional<BilliardSession> BilliardProvider::extendPrepaid(const QString& tableId, qint64 extraMinutes)
{
    const auto held = sessionForTable(tableId);
    if (!held || !held->isOpen() || extraMinutes <= 0)
        return std::nullopt;
    BilliardSession::Changes changes;
    changes.billingMode = BilliardBillingMode::prepaid;
    // 30 minutes plus 30 give 60; a session with none plus 3 gets the minimum of 5, and the sum
    // stops at 1440.
    changes.prepaidMinutes = std::clamp<qint64>(held->prepaidMinutes + extraMinutes, 5, 1440);
    changes.updatedAt = now();
    const BilliardSession extended = held->copyWith(changes);
    store(extended);
    // The amount remembered at an earlier checkout no longer fits the session, so a payment must
    // not close the game with it.
    _checkoutSnapshots.remove(tableId);
    forgetPrepaidMarks(extended.id);
    emit changed();
    _db.hospitality().saveBilliardSession(extended, false);
    _emitSelfDbUpdate();
    return extended;
}

std::optional<BilliardSession> BilliardProvider::addGame(const QString& tableId, qint64 delta, const RestaurantTable& table)
{
    const auto held = sessionForTable(tableId);
    if (!held || !held->isOpen())
        return std::nullopt;
    BilliardSession::Changes changes;
    // delta may be negative to take games back, but one stays: 3 games with -5 give 1.
    changes.gamesCount = std::clamp<qint64>(held->gamesCount + delta, 1, 999);
    changes.updatedAt = now();
    const BilliardSession updated = held->copyWith(changes);
    store(updated);
    _checkoutSnapshots.remove(tableId);
    emit changed();
    _db.hospitality().saveBilliardSession(updated, false);
    // An added game pulses the relay of a table that works by coin pulse; taking a game back sends
    // nothing.
    if (delta > 0 && table.relayTriggerMode == BilliardRelayTriggerMode::coinPulse)
        _dispatchRelayCommand(table, RelayCommand::pulse);
    _emitSelfDbUpdate();
    return updated;
}

std::optional<BilliardSession> BilliardProvider::adjustManualAmount(const QString& tableId, const std::optional<QString>& supervisorName, double amount)
{
    const auto held = sessionForTable(tableId);
    if (!held || !held->isOpen())
        return std::nullopt;
    BilliardSession::Changes changes;
    // The amount is handed over as given, not summed with an earlier adjustment.
    changes.manualAdjustment = amount;
    changes.supervisorName = supervisorName ? supervisorName : held->supervisorName;
    changes.updatedAt = now();
    const BilliardSession adjusted = held->copyWith(changes);
    store(adjusted);
    _checkoutSnapshots.remove(tableId);
    emit changed();
    _db.hospitality().saveBilliardSession(adjusted, false);
    _emitSelfDbUpdate();
    return adjusted;
}

// Puts the game's time line at the top of the table's ticket and returns its price. A return of 0
// can mean no open game, no cart, or a game whose price is 0.
double BilliardProvider::syncSessionLineIntoCart(const RestaurantTable& table, const std::optional<QString>& floorName)
{
    auto held = sessionForTable(table.id);
    if (!held || !held->isOpen() || !_cart)
        return 0;
    // The file has the last word: a game that a sale already ended (its payment's follow-up never
    // ran here, or failed) must not go on the table's next check to be paid again.
    std::optional<BilliardSession> stored;
    bool read = false;
    try {
        stored = _db.hospitality().getOpenBilliardSessionForTable(table.id);
        read = true;
    } catch (const std::exception& error) {
        kWarning("BilliardProvider") << "Open game unread at checkout, the game held here is charged: " + QString::fromUtf8(error.what());
    }
    if (read && (!stored || stored->id != held->id)) {
        loadOpenSessions();
        held = sessionForTable(table.id);
        if (!held || !held->isOpen())
            return 0;
    }
    // The table's ticket must become the active one before its lines are read and written back
    // below, since activeTabLines and setActiveTabLines name no table.
    _cart->openOrSwitchToTableTab(table, floorName ? *floorName : _restaurant.floorNameForId(table.floorId), table.guestCount < 1 ? 2 : table.guestCount);
    const QDateTime at = now();
    const Product product = buildSyntheticProductForSession(*held, at);
    const double amount = product.priceTtc;
    // The line and the snapshot share one instant and one amount, so the payment closes the game
    // at the price shown, however long the customer takes to pay.
    _checkoutSnapshots.insert(table.id, CheckoutSnapshot { held->id, amount, at });
    // An earlier time line of this game comes off first, so a repeated checkout renews the line
    // instead of adding a second one.
    QList<CartItem> lines = withoutTimeOf(*held, _cart->activeTabLines());
    // A game adjusted down to nothing still goes on the check, at 0: the payment of the check
    // closes the games whose time line it paid, and one left off would run on into the next
    // party's time.
    CartItem::Init init;
    init.sentToKitchenQty = 1;
    init.note = held->notes;
    init.lineId = held->timeLineId();
    lines.prepend(CartItem(product, 1, init));
    _cart->setActiveTabLines(lines);
    _cart->refreshCartState();
    return amount;
}

// Closes the game once its check is paid. paidLineIds lists the lines the payment covered; without
// a list the game is taken as paid.
void BilliardProvider::markSessionBilledForTable(const QString& tableId, const QString& saleRef, const std::optional<QStringList>& paidLineIds)
{
    const auto held = sessionForTable(tableId);
    std::optional<CheckoutSnapshot> snapshot = _checkoutSnapshots.contains(tableId) ? std::optional(_checkoutSnapshots.value(tableId)) : std::nullopt;
    _checkoutSnapshots.remove(tableId);
    // The payment left this game's time line out: the game stays open, and with its snapshot gone
    // the next checkout prices it afresh.
    if (held && paidLineIds && !paidLineIds->contains(held->timeLineId()))
        return;
    _sessionsByTable.remove(tableId);
    if (!held)
        return;
    // An amount remembered for a session that another station has since closed, the table's next
    // game then started, is not this session's.
    if (snapshot && snapshot->sessionId != held->id)
        snapshot.reset();
    ++_mutationGeneration;
    // A check drawn up at 20:00 for 45 and paid at 20:07 closes the game with 45, reckoned at
    // 20:00. Without a snapshot, the end and the amount are taken at the present moment.
    const QDateTime endedAt = snapshot ? snapshot->billedAt : now();
    BilliardSession::Changes changes;
    changes.status = BilliardSessionStatus::billed;
    changes.endedAt = held->endOfPlayAt(endedAt);
    changes.computedAmount = snapshot ? snapshot->amount : held->calculateCurrentAmount(endedAt);
    changes.saleRef = saleRef;
    changes.updatedAt = now();
    const BilliardSession billed = held->copyWith(changes);
    forgetPrepaidMarks(billed.id);
    _syncTickerState();
    emit changed();
    _db.hospitality().saveBilliardSession(billed, false);
    // No table is passed in, so it is looked up; one the restaurant side does not find gets no
    // stop command.
    if (const auto table = _restaurant.findTableById(tableId))
        _dispatchRelayCommand(*table, RelayCommand::stop);
    _emitSelfDbUpdate();
}

// Ends the game without a sale, journals the cancellation and takes the game's time off the
// table's ticket. What else is on that ticket decides whether the table is freed.
void BilliardProvider::cancelSession(const QString& tableId, const QString& operatorName, const QString& reason,
    const std::optional<QString>& supervisorName, const RestaurantTable& table)
{
    const auto held = sessionForTable(tableId);
    _sessionsByTable.remove(tableId);
    _checkoutSnapshots.remove(tableId);
    if (!held)
        return;
    ++_mutationGeneration;
    const QDateTime at = now();
    const BilliardSession cancelled = held->cancelledAt(at, reason, supervisorName);
    forgetPrepaidMarks(cancelled.id);
    _syncTickerState();
    emit changed();
    _db.hospitality().saveBilliardSession(cancelled, false);
    // The game is cancelled from here: a journal line refused must not leave its time on the
    // check and its table seated, with no game left to cancel again.
    try {
        _db.hospitality().logHospitalityVoid(HospitalityVoid::ofCancelledGame(*held, at, operatorName, reason, supervisorName));
    } catch (const std::exception& error) {
        kWarning("BilliardProvider") << "Void journal of a cancelled game failed: " + QString::fromUtf8(error.what());
    }
    _dispatchRelayCommand(table, RelayCommand::stop);

    if (_cart) {
        if (const auto tab = _cart->findTabForTable(tableId)) {
            const QList<CartItem> remaining = withoutTimeOf(*held, tab->lines);
            _cart->setTabLines(tableId, remaining);
            // Other articles keep the table occupied, with its total reckoned again without the
            // game: 45 of time and 20 of drinks leave 20.
            if (!remaining.isEmpty()) {
                double total = 0;
                for (const CartItem& line : remaining)
                    total += line.totalTtc();
                _restaurant.syncTableCart(tableId, tab->guestCount, tab->id, tab->title, total);
                _emitSelfDbUpdate();
                return;
            }
            // Nothing else is left to pay: the empty ticket goes, and the table is freed below.
            _cart->clearTableTab(tableId);
        }
    }
    _restaurant.clearTable(tableId);
    _emitSelfDbUpdate();
}

// Moves the game to the target table under the same session id, so the prepaid marks, kept by
// session id, still apply.
void BilliardProvider::transferSession(const QString& sourceTableId, const QString& targetTableId)
{
    const auto held = sessionForTable(sourceTableId);
    if (!held)
        return;
    _sessionsByTable.remove(sourceTableId);
    const auto source = _restaurant.findTableById(sourceTableId);
    const auto target = _restaurant.findTableById(targetTableId);
    BilliardSession::Changes changes;
    changes.tableId = targetTableId;
    // When the target is not found, the session keeps its former table and floor names.
    changes.tableName = target ? target->name : held->tableName;
    changes.floorName = target ? std::optional<QString>(_restaurant.floorNameForId(target->floorId)) : held->floorName;
    changes.updatedAt = now();
    const BilliardSession moved = held->copyWith(changes);
    store(moved);
    // After the move a payment looks the snapshot up by the target's id; left under the source, it
    // would no longer be found.
    if (_checkoutSnapshots.contains(sourceTableId))
        _checkoutSnapshots.insert(targetTableId, _checkoutSnapshots.take(sourceTableId));
    emit changed();
    _db.hospitality().saveBilliardSession(moved, false);
    if (source)
        _dispatchRelayCommand(*source, RelayCommand::stop);
    // A paused game sends no start command to its new table; resumeSession does that when play
    // goes on.
    if (target && moved.status == BilliardSessionStatus::active)
        _dispatchRelayCommand(*target, RelayCommand::start);
    _emitSelfDbUpdate();
}

// The sessions are read again from the database rather than moved here. The snapshot goes to the
// target's id first, because the load ends by comparing the snapshots with the sessions held.
void BilliardProvider::syncAfterTableMerge(const QString& sourceTableId, const QString& targetTableId)
{
    if (_checkoutSnapshots.contains(sourceTableId))
        _checkoutSnapshots.insert(targetTableId, _checkoutSnapshots.take(sourceTableId));
    loadOpenSessions();
}
