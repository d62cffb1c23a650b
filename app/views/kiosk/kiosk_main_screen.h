#pragma once

#include <QWidget>

#include <functional>

// The self-order kiosk: one page showing the view of the kiosk's current step. A full page;
// `onExit` is what the staff menu's "Retour Caisse" calls.
class KioskMainScreen : public QWidget {
    Q_OBJECT

public:
    explicit KioskMainScreen(std::function<void()> onExit, QWidget* parent = nullptr);
    ~KioskMainScreen() override;

private:
    std::function<void()> _onExit;
};
