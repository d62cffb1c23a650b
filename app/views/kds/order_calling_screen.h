#pragma once

#include <QWidget>

#include <functional>

// The order-calling board: the call numbers in preparation and ready to collect, for the
// customers' television. A full page; `onExit` leaves it.
class OrderCallingScreen : public QWidget {
    Q_OBJECT

public:
    explicit OrderCallingScreen(std::function<void()> onExit, QWidget* parent = nullptr);
    ~OrderCallingScreen() override;

private:
    std::function<void()> _onExit;
};
