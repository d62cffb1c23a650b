#pragma once

#include <QDateTime>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "models/kitchen_order.h"

class KdsProvider;
class KitchenAllDayStrip;
class KitchenDisplayHeader;
class KitchenStationBar;
class KitchenTicketGrid;
class LanMeshService;
class SettingsProvider;
class SoundService;

// The kitchen display: the station's kitchen tickets as cards that cooks move through their
// statuses. A full page; `onExit` leaves it (back to the page below, or back to the till role).
//
// It owns no ticket: it shows the kitchen-display state holder and sends every status change
// through it. UI thread only.
class KitchenDisplayScreen : public QWidget {
    Q_OBJECT

public:
    explicit KitchenDisplayScreen(std::function<void()> onExit, QWidget* parent = nullptr);
    ~KitchenDisplayScreen() override;

    KitchenDisplayHeader* header() const { return _header; }
    KitchenStationBar* stationBar() const { return _stations; }
    KitchenAllDayStrip* allDayStrip() const { return _allDay; }
    KitchenTicketGrid* grid() const { return _grid; }

    void recallLastServed();
    void openRecallDialog();
    void openScreensSwitcher();
    void exitScreen();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void _refresh();
    void _tick();
    void _reprint(const KitchenOrder& ticket);
    // Runs a status change of the provider; when the database refuses it, says so on screen
    // and answers false.
    bool _write(const std::function<void()>& change, const QString& failure);
    bool _stillShown() const { return isVisible(); }

    std::function<void()> _onExit;
    KdsProvider& _kds;
    SettingsProvider& _settings;
    LanMeshService& _mesh;
    SoundService& _sounds;
    QTimer _clockTimer;
    QDateTime _now;
    KitchenDisplayHeader* _header = nullptr;
    KitchenStationBar* _stations = nullptr;
    KitchenAllDayStrip* _allDay = nullptr;
    KitchenTicketGrid* _grid = nullptr;
};
