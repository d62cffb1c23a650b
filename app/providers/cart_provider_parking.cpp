// Parking a ticket aside and taking it up again.

#include "cart_provider.h"

#include <exception>

#include <QUuid>

#include "core/database/pos_database.h"
#include "core/database/sales_store.h"
#include "core/database/hospitality_store.h"
#include "core/database/people_store.h"
#include "providers/restaurant_provider.h"
#include "utils/iso_date_time.h"
#include "utils/log.h"
#include "utils/map_values.h"
#include "utils/money.h"

namespace {

QString parkedStationCode(const CartParkingServices& parking)
{
    return parking.stationCode ? parking.stationCode() : QString();
}

QString parkedStationName(const CartParkingServices& parking)
{
    return parking.stationName ? parking.stationName() : QString();
}

bool sharesWithMaster(const CartParkingServices& parking)
{
    return parking.sharesParkedOrdersWithMaster && parking.sharesParkedOrdersWithMaster();
}

} // namespace

bool CartProvider::_storedCheckGone(const OrderTab& tab)
{
    if (tab.tabVersion.value_or(0) < 1)
        return false;
    try {
        return !_database.hospitality().openTabVersion(tab.id);
    } catch (const std::exception& error) {
        // Unread, the check is saved as before; the park still compares it.
        kWarning("CartProvider") << "stored check unread before parking:" << error.what();
        return false;
    }
}

std::optional<QString> CartProvider::parkingRefusal() const
{
    // A parked ticket keeps its lines, not what was already paid on them: resumed, it would
    // charge that share a second time.
    if (activeTab().paidPartialAmount > Money::kTolerance)
        return QStringLiteral("Ticket partiellement réglé : encaissez le solde avant de le mettre en attente.");
    // A parked ticket keeps its lines, not the repair or cake order it settles: resumed and paid,
    // the order would stay open, to be handed to the till and charged again.
    const auto linked = [](const std::optional<QString>& id) { return id && !id->trimmed().isEmpty(); };
    if (linked(activeTab().linkedRepairOrderId) || linked(activeTab().linkedCakeOrderId))
        return QStringLiteral("Ticket lié à une commande : encaissez-le, ou rechargez la commande plus tard depuis le Back-Office.");
    // Parking frees the table but not its game: the clock would run on, and its time would go on
    // the next party's check (or on this one's again).
    const OrderTab& tab = activeTab();
    if (!tab.isTableOrder() || !tab.tableId)
        return std::nullopt;
    try {
        if (_database.hospitality().getOpenBilliardSessionForTable(*tab.tableId))
            return QStringLiteral("Partie de billard en cours sur cette table : encaissez-la avant de mettre le ticket en attente.");
    } catch (const std::exception& error) {
        // A game that cannot be read may be running: the table is not freed on a guess.
        kWarning("CartProvider") << "open game unread, parking refused:" << error.what();
        return QStringLiteral("Partie de billard de cette table illisible : réessayez avant de mettre le ticket en attente.");
    }
    return std::nullopt;
}

void CartProvider::parkCurrentOrder(const QString& name)
{
    if (activeTab().items.isEmpty())
        return;
    if (const std::optional<QString> refusal = parkingRefusal())
        throw std::runtime_error(refusal->toStdString());
    // The stored ticket may hold lines another station added since this one last read it: they
    // are taken in, so that they are parked with the ticket rather than lost with its row.
    // A check paid or deleted on another station since is not saved again: the save would bring
    // it back, to be parked and paid a second time. The park below refuses it.
    if (_persistedTabIds.contains(activeTab().id) && !_storedCheckGone(activeTab()))
        _persistTabAsync(activeTab().id);
    const OrderTab tab = activeTab();
    const std::optional<QString> tableId = tab.isTableOrder() ? tab.tableId : std::nullopt;
    const QString parkedId = QUuid::createUuid().toString(QUuid::WithoutBraces);

    const QString givenName = name.trimmed();
    QString parkName = givenName;
    if (parkName.isEmpty()) {
        parkName = tab.title + QStringLiteral(" (") + tab.selectedCustomer.name + QStringLiteral(" - ") + QString::number(tab.items.size())
            + QStringLiteral(" art.)");
    }
    if (tableId && tab.tableName && !tab.tableName->isEmpty() && !parkName.toLower().contains(QStringLiteral("table")))
        parkName += QStringLiteral(" [Table ") + *tab.tableName + u']';
    const std::optional<QString> note = givenName.isEmpty() ? std::nullopt : std::optional<QString>(givenName);
    const QString stationCode = parkedStationCode(_parking);
    const QString stationName = parkedStationName(_parking);

    // The ticket leaves the cart only once it is safely stored, its open check removed in the
    // same write (left behind, the check would come back as a ticket to pay beside the parked
    // one): a failure here reaches the caller with the tab, its check, the table and the network
    // untouched.
    // The check goes only as this station last wrote it: a line another station put on it since
    // would otherwise be removed with it, neither parked nor kept.
    const std::optional<qint64> expectedVersion = tableId ? std::optional<qint64>(tab.tabVersion.value_or(0)) : tab.tabVersion;
    try {
        _database.sales().parkOrder(parkedId, parkName, tab.selectedCustomer.id, tab.selectedCustomer.name, tab.items, note, stationCode,
            stationName, _cashierName, tab.id, tableId, expectedVersion);
    } catch (const OpenTabChangedError&) {
        throw std::runtime_error(takeInChangedCheck(tab.id).toStdString());
    }

    if (_parking.pushSharedParkedOrder && sharesWithMaster(_parking)) {
        const QVariantMap shared {
            { QStringLiteral("id"), parkedId },
            { QStringLiteral("name"), parkName },
            { QStringLiteral("created_at"), IsoDateTime::nowText() },
            { QStringLiteral("customer_id"), tab.selectedCustomer.id },
            { QStringLiteral("customer_name"), tab.selectedCustomer.name },
            { QStringLiteral("items_json"), CartItem::encodeLineList(tab.items) },
            { QStringLiteral("note"), note ? QVariant(*note) : QVariant() },
            { QStringLiteral("station_code"), stationCode },
            { QStringLiteral("station_name"), stationName },
            { QStringLiteral("cashier_name"), _cashierName },
        };
        try {
            _parking.pushSharedParkedOrder(shared);
        } catch (const std::exception& error) {
            kWarning("CartProvider") << "parked order hand-over failed:" << error.what();
        } catch (...) {
            kWarning("CartProvider") << "parked order hand-over failed";
        }
    }

    // The check is gone already: this tells the screens and the other stations.
    _deletePersistedTabAsync(tab.id, tableId);

    if (tableId) {
        // The kitchen keeps cooking what was already sent: the parked lines still count those
        // quantities as sent, so cancelling the orders here would lose them for good.
        try {
            if (_services.restaurant) {
                _services.restaurant->clearTable(*tableId, false);
                const auto selected = _services.restaurant->selectedTable();
                if (selected && selected->id == *tableId)
                    _services.restaurant->selectTable(std::nullopt);
            } else {
                _database.hospitality().clearTable(*tableId, false);
            }
        } catch (const std::exception& error) {
            kWarning("CartProvider") << "freeing the parked table failed:" << error.what();
        } catch (...) {
            kWarning("CartProvider") << "freeing the parked table failed";
        }
    }

    const int index = indexOfTab(tab.id);
    if (_tabs.size() < 2) {
        _resetSingleTabFields(_tabs[0]);
        _playSound(CartSound::deleteSound);
        _showIdleWelcome();
    } else if (index >= 0) {
        _tabs.removeAt(index);
        if (_activeTabIndex >= _tabs.size())
            _activeTabIndex = int(_tabs.size()) - 1;
    }
    notify();
}

QString CartProvider::takeInChangedCheck(const QString& tabId)
{
    // Saved again against the stored check, the ticket takes in what the other station added,
    // so that the cashier sees it before parking again.
    const int index = indexOfTab(tabId);
    const QString title = index >= 0 ? _tabs[index].title : QString();
    const std::optional<qint64> versionBefore = index >= 0 ? _tabs[index].tabVersion : std::nullopt;
    if (index >= 0)
        _persistTabAsync(tabId);
    notify();
    const int after = indexOfTab(tabId);
    if (after >= 0 && !_unsavedTabIds.contains(tabId) && _tabs[after].tabVersion != versionBefore)
        return QStringLiteral("La commande de %1 a été modifiée sur un autre poste : ses articles ont été ajoutés à ce ticket.").arg(title);
    return QStringLiteral("La commande de %1 a été modifiée sur un autre poste : vérifiez-la avant de la mettre en attente.").arg(title);
}

bool CartProvider::resumeParkedOrder(const QString& parkedOrderId, const QList<CartItem>& lines, const Customer& customer)
{
    // Taken off the parked list before any tab opens: of two tills (or two carts on one file)
    // resuming the same ticket, exactly one gets it.
    const std::optional<QVariantMap> claimed = _database.sales().claimParkedOrder(parkedOrderId);
    if (!claimed) {
        _lastErrorTitle = QStringLiteral("Ticket déjà repris");
        _lastErrorMessage = QStringLiteral("Ce ticket en attente a déjà été repris ou supprimé sur un autre poste.");
        _playSound(CartSound::error);
        notify();
        return false;
    }
    // A customer created offline and renumbered by the ERP since the list was read: the stored
    // ticket holds the number in use, the list the one that no longer exists.
    Customer owner = customer;
    const qint64 storedId = MapValues::integerOrText(claimed->value(QStringLiteral("customer_id"))).value_or(0);
    if (owner.id > 0 && storedId > 0 && storedId != owner.id) {
        owner.id = storedId;
        try {
            if (const std::optional<Customer> known = _database.people().getCustomerById(storedId))
                owner = *known;
        } catch (const std::exception& error) {
            kWarning("CartProvider") << "renumbered customer of the parked ticket not read:" << error.what();
        }
    }

    addNewTab();
    OrderTab& tab = active();
    tab.items.append(lines);
    tab.selectedCustomer = owner;
    tab.selectedItemIndex = lines.isEmpty() ? -1 : 0;
    tab.title = QStringLiteral("Repris (") + owner.name + u')';
    _persistTabAsync(tab.id);
    notify();
    return true;
}
