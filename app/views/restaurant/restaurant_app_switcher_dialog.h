#pragma once

#include <QDialog>
#include <QList>

#include "core/services/station_settings_enums.h"

class LanMeshService;
class MasterConnectionCard;
class QGridLayout;
class QLabel;
class SettingsProvider;
class SwitcherAppCard;

// The app and role switcher: turns the station into one of the venue's front-of-house apps
// (main till, waiter tablet or secondary till, kitchen display, kiosk, calling board) and sets
// its default role on the store network. Opening an app is a navigation only; setting a
// default role (after the settings right) saves the role and the master address and restarts
// the store network in the matching mode. The network card shows where the station stands
// and connects it to the master. UI thread only.
class RestaurantAppSwitcherDialog : public QDialog {
    Q_OBJECT

public:
    // What the opener does once the switcher has closed.
    enum Outcome {
        Closed = QDialog::Rejected,
        ReturnToFirstScreen = 2, // a role was set, or the main till was chosen on a master
    };

    RestaurantAppSwitcherDialog(const QString& currentApp, LanMeshService& mesh, SettingsProvider& settings, QWidget* parent = nullptr);

    // Shows the switcher over `context` (the settings provided to the screens, the process's
    // store network) and returns its outcome when it closes.
    static int show(QWidget* context, const QString& currentApp);
    using QDialog::show;

    QString currentApp() const { return _currentApp; }
    SwitcherAppCard* card(const QString& appId) const;
    MasterConnectionCard* networkCard() const { return _network; }
    QString statusMessage() const;
    bool isTwoPerRow() const { return _twoPerRow; }

    // The switcher's size on a screen of `screen`: min(max(w − 32, 320), 980) wide, at most
    // min(max(h − 32, 400), 820) high.
    static QSize sizeFor(QSize screen);
    static DeviceRole roleOf(const QString& appId);

    void openAppNow(const QString& appId);
    void setStandaloneRole(DeviceRole role);
    void openStudio();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void _refresh();
    void _placeTiles(bool twoPerRow);
    void _say(const QString& message);

    QString _currentApp;
    LanMeshService& _mesh;
    SettingsProvider& _settings;
    MasterConnectionCard* _network = nullptr;
    QGridLayout* _tiles = nullptr;
    QList<SwitcherAppCard*> _cards;
    QLabel* _notice = nullptr;
    bool _twoPerRow = false;
    bool _placed = false;
};
