#pragma once

#include <QWidget>

class KioskMainScreen;

// The kiosk opened for a test from the studio: a window covering the studio's window, holding
// the kiosk page. Its "Retour Caisse" takes the page away and brings the studio back.
class StudioKioskTestPage : public QWidget {
    Q_OBJECT

public:
    explicit StudioKioskTestPage(QWidget* studio);

    KioskMainScreen* kiosk() const { return _kiosk; }

signals:
    void left();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void leave();

    KioskMainScreen* _kiosk = nullptr;
    bool _leaving = false;
};
