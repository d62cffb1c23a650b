#pragma once

#include <QColor>
#include <QWidget>

class QLabel;
class QPushButton;

// One tile of the app and role switcher: an app of the venue (till, waiter tablet, kitchen
// display, kiosk, calling board) with its main button ("Basculer" or "Écran Actif") and its
// "Par défaut" button, or the studio tile with its one full-width button. The tile draws the
// state it is given; the switcher decides what the buttons do.
class SwitcherAppCard : public QWidget {
    Q_OBJECT

public:
    struct Look {
        QString appId;      // "pos", "waiter", "kds", "kiosk", "tv", or "studio"
        QString badge;
        QString title;
        QString description;
        QColor accent;
        QString iconName;
    };

    SwitcherAppCard(const Look& look, QWidget* parent = nullptr);

    // Active: this app is the one on screen. Default: the station's stored role is this app's.
    void setState(bool active, bool isDefault);
    bool isActive() const { return _active; }
    bool isDefault() const { return _default; }
    QString appId() const { return _look.appId; }
    QPushButton* mainButton() const { return _main; }
    QPushButton* defaultButton() const { return _defaultButton; }

signals:
    void openRequested(const QString& appId);
    void defaultRequested(const QString& appId);

private:
    void _restyle();

    Look _look;
    QLabel* _defaultChip = nullptr;
    QPushButton* _main = nullptr;
    QPushButton* _defaultButton = nullptr;
    bool _active = false;
    bool _default = false;
};
