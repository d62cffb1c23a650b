#pragma once

#include <QWidget>

#include <functional>

// The kitchen display: the station's kitchen tickets as cards that cooks move through their
// statuses. A full page; `onExit` leaves it (back to the page below, or back to the till role).
class KitchenDisplayScreen : public QWidget {
    Q_OBJECT

public:
    explicit KitchenDisplayScreen(std::function<void()> onExit, QWidget* parent = nullptr);
    ~KitchenDisplayScreen() override;

private:
    std::function<void()> _onExit;
};
