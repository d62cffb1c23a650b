#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <optional>

#include "models/kitchen_order.h"

class PosDatabase;

// The kitchen display settings (pos_kds_default_station, pos_kds_alert_sound,
// pos_kds_warning_minutes, pos_kds_urgent_minutes) as the settings service gives them.
struct KdsSettings {
    QString defaultStation = QStringLiteral("all");
    bool alertSound = true;
    int warningMinutes = 8;
    int urgentMinutes = 15;
};

// The kitchen display's ways out: its alert sounds and the saving of the sound switch.
class KdsOutputs {
public:
    virtual ~KdsOutputs() = default;
    virtual void playSuccess() = 0;
    virtual void playError() = 0;
    virtual void saveAlertSound(bool enabled) = 0;
};

// The state behind a kitchen screen: the live tickets, the recently served ones, the station
// shown, and what the kitchen does with a ticket (advance, tick a line, recall). Follows the
// kitchen-order signal of the database; a 15-second timer only re-notifies so that elapsed
// times redraw.
//
// Reads are bounded: the live tickets and at most the recently served ones, never the whole
// kitchen history. Threading: UI thread only.
class KdsProvider : public QObject {
    Q_OBJECT

public:
    KdsProvider(PosDatabase& database, const KdsSettings& settings = {}, KdsOutputs* outputs = nullptr, QObject* parent = nullptr);
    ~KdsProvider() override;

    void loadOrders(bool silent = false);
    QList<KitchenOrder> activeOrders() const { return _ordersForStation(_currentStation); }
    QList<KitchenOrder> readyOrders() const;
    QList<KitchenOrder> preparingOrders() const;
    // Product label and total quantity, by quantity descending then label.
    QList<QPair<QString, double>> allDayItemCounts() const;
    QList<KitchenOrder> recentServedOrders() const { return _recentServedOrders; }
    // What a screen on `station` would show, for the counts of the station pills.
    QList<KitchenOrder> ordersForStation(KitchenStation station) const { return _ordersForStation(station); }
    KitchenStation currentStation() const { return _currentStation; }
    bool isLoading() const { return _isLoading; }
    bool soundEnabled() const { return _soundEnabled; }
    int warningMinutes() const { return _warningMinutes; }
    int urgentMinutes() const { return _urgentMinutes; }

    void setStation(KitchenStation station);
    void toggleSound();
    void _advanceOrderStatus(const KitchenOrder& ticket);
    void toggleItemStatus(const KitchenOrder& ticket, const KitchenOrderItem& line);
    void recallOrder(const KitchenOrder& ticket);
    std::optional<KitchenOrder> recallLastServedOrder();
    // The settings service calls it after each change of its values.
    void _onSettingsChanged(const KdsSettings& settings);
    void dispose();

signals:
    void changed();

private:
    void _safeNotify();
    QList<KitchenOrder> _ordersForStation(KitchenStation station) const;
    KitchenStatus _effectiveStationStatus(const KitchenOrder& ticket, const std::vector<KitchenOrderItem>& lines) const;
    void _recordServedOrder(const QString& id);
    void _syncTableStatusAfterKdsServed(const std::optional<QString>& tableId);
    KitchenOrder fullTicket(const KitchenOrder& ticket) const;
    QList<KitchenOrder> boardCandidatesByGroup(bool ready) const;

    PosDatabase& _db;
    KdsOutputs* _outputs;
    QList<KitchenOrder> _orders;
    QList<KitchenOrder> _recentServedOrders;
    KitchenStation _currentStation = KitchenStation::all;
    bool _isLoading = false;
    bool _soundEnabled = true;
    bool _alertSoundSetting = true;
    QString _defaultStationSetting;
    int _warningMinutes = 8;
    int _urgentMinutes = 15;
    QSet<QString> _seenOrderIds;
    QStringList _servedOrderIds;
    bool _hasLoadedOnce = false;
    QTimer _refreshTimer;
    QMetaObject::Connection _kdsSubscription;
    bool _disposed = false;
};
