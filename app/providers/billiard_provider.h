#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

#include "models/billiard_session.h"
#include "providers/billiard_ports.h"

class PosDatabase;
class RestaurantProvider;

// The open sessions of the leisure tables (billiard, snooker, consoles): start, pause, resume,
// extension, games, adjustment, checkout into the table's ticket, billing, cancel, and the
// moves that follow a table. A one-second ticker runs while a session is active.
//
// Its own writes are saved without notification and announced once at the end of each
// operation; the database's billiard signal then reloads the holder only for writes of others.
//
// Threading: UI thread only.
class BilliardProvider : public QObject {
    Q_OBJECT

public:
    static BilliardProvider& instance();

    BilliardProvider(PosDatabase& database, RestaurantProvider& restaurant, QObject* parent = nullptr);
    ~BilliardProvider() override;

    void setSettings(const BilliardSettings& settings) { _settings = settings; }
    BilliardSettings settings() const { return _settings; }
    void setCart(BilliardCart* cart) { _cart = cart; }
    void setSounds(BilliardSounds* sounds) { _sounds = sounds; }
    // The outcomes of the relays' pending commands are logged as they arrive.
    void setRelays(BilliardRelays* relays);
    // Tests set a fixed clock; an empty function restores the system clock.
    void setClock(std::function<QDateTime()> clock) { _clock = std::move(clock); }

    std::optional<BilliardSession> sessionForTable(const QString& tableId) const;
    QList<BilliardSession> openSessions() const { return _sessionsByTable.values(); }
    bool isTickerRunning() const { return _ticker.isActive(); }

    void loadOpenSessions();
    BilliardSession startSession(const RestaurantTable& table, BilliardBillingMode billingMode, const std::optional<QString>& floorName,
        qint64 gamesCount, const QString& operatorName, qint64 prepaidMinutes);
    std::optional<BilliardSession> pauseSession(const QString& tableId, const std::optional<QString>& supervisorName, const RestaurantTable& table);
    std::optional<BilliardSession> resumeSession(const QString& tableId, const RestaurantTable& table);
    std::optional<BilliardSession> extendPrepaid(const QString& tableId, qint64 extraMinutes);
    std::optional<BilliardSession> addGame(const QString& tableId, qint64 delta, const RestaurantTable& table);
    std::optional<BilliardSession> adjustManualAmount(const QString& tableId, const std::optional<QString>& supervisorName, double amount);
    void cancelSession(const QString& tableId, const QString& operatorName, const QString& reason,
        const std::optional<QString>& supervisorName, const RestaurantTable& table);
    double syncSessionLineIntoCart(const RestaurantTable& table, const std::optional<QString>& floorName);
    Product buildSyntheticProductForSession(const BilliardSession& session, const QDateTime& now) const;
    // paidLineIds: the ids of the lines of the sale just paid, when known. A game whose time line
    // is not among them was not on that sale (it started, or took another game's place, while the
    // payment was open): it stays open, lamp and all, its time still owed.
    void markSessionBilledForTable(const QString& tableId, const QString& saleRef,
        const std::optional<QStringList>& paidLineIds = std::nullopt);
    void transferSession(const QString& sourceTableId, const QString& targetTableId);
    void syncAfterTableMerge(const QString& sourceTableId, const QString& targetTableId);
    static bool _isSyntheticBilliardCartItem(const CartItem& line);
    // The lines without that session's time (the time of other games, already billed, stays).
    static QList<CartItem> withoutTimeOf(const BilliardSession& session, const QList<CartItem>& lines);

    void dispose();

signals:
    void changed();

private:
    struct CheckoutSnapshot {
        QString sessionId;
        double amount = 0;
        QDateTime billedAt;
    };
    enum class RelayCommand { start, stop, pulse };

    QDateTime now() const { return _clock ? _clock() : QDateTime::currentDateTime(); }
    void store(const BilliardSession& session);
    void forgetPrepaidMarks(const QString& sessionId);
    void followGamesChangedElsewhere();
    void _syncTickerState();
    void _onTick();
    void _emitSelfDbUpdate();
    void _dispatchRelayCommand(const RestaurantTable& table, RelayCommand command);
    static void _reportRelayOutcome(const RestaurantTable& table, const BilliardRelays::Result& result);

    PosDatabase& _db;
    RestaurantProvider& _restaurant;
    BilliardSettings _settings;
    BilliardCart* _cart = nullptr;
    BilliardSounds* _sounds = nullptr;
    BilliardRelays* _relays = nullptr;
    std::function<QDateTime()> _clock;

    QMap<QString, BilliardSession> _sessionsByTable;
    QHash<QString, CheckoutSnapshot> _checkoutSnapshots;
    QSet<QString> _prepaidWarnedIds;
    QSet<QString> _prepaidExpiredIds;
    int _selfDbEventsPending = 0;
    quint64 _mutationGeneration = 0;
    QTimer _ticker;
    QMetaObject::Connection _billiardSubscription;
    QList<QMetaObject::Connection> _restaurantSubscriptions;
};
