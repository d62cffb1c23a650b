#pragma once

#include <QWidget>

#include "views/kds/kitchen_display_format.h"

class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class QToolButton;

// What the header of the kitchen display shows.
struct KitchenHeaderState {
    KitchenDisplayFormat::LayoutClass layout = KitchenDisplayFormat::LayoutClass::wide;
    int activeCount = 0;
    int servedCount = 0;
    int warningMinutes = 8;
    int urgentMinutes = 15;
    bool soundOn = true;
    bool connectedToMaster = false;
    bool serverRunning = false;
    int clientCount = 0;
    bool darkSkin = true;
    QString clock;

    bool networkActive() const { return connectedToMaster || serverRunning; }
    bool operator==(const KitchenHeaderState&) const = default;
};

// The top band of the kitchen display, in its phone form or its compact and wide form. It
// only shows the state and reports taps; the screen acts.
class KitchenDisplayHeader : public QWidget {
    Q_OBJECT

public:
    explicit KitchenDisplayHeader(QWidget* parent = nullptr);

    void setState(const KitchenHeaderState& state);
    void setClock(const QString& clock);
    const KitchenHeaderState& state() const { return _state; }

    // The "ÉCRANS" button's text of a header in `state`.
    static QString screensLabel(const KitchenHeaderState& state);
    // The phone form's actions menu, filled for the present state.
    QMenu* phoneMenu();

signals:
    void soundClicked();
    void undoClicked();
    void recallClicked();
    void screensClicked();
    void exitClicked();
    void themeClicked();

private:
    QWidget* _buildWide();
    QWidget* _buildPhone();
    void _openPhoneMenu();

    KitchenHeaderState _state;
    bool _stateSet = false;
    QStackedWidget* _stack = nullptr;
    // Wide and compact form.
    QLabel* _title = nullptr;
    QLabel* _thresholds = nullptr;
    QLabel* _count = nullptr;
    QPushButton* _sound = nullptr;
    QPushButton* _undo = nullptr;
    QPushButton* _recall = nullptr;
    QPushButton* _screens = nullptr;
    QLabel* _clock = nullptr;
    // Phone form.
    QLabel* _phoneCount = nullptr;
    QToolButton* _phoneSound = nullptr;
    QLabel* _phoneClock = nullptr;
    QToolButton* _phoneMenu = nullptr;
    QMenu* _menu = nullptr;
};
