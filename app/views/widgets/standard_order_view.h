#pragma once

#include <functional>

#include <QWidget>

// The list layout of the sales screen: search with suggestions, the ticket table and totals.
class StandardOrderView : public QWidget {
    Q_OBJECT

public:
    explicit StandardOrderView(std::function<void()> onShowParkedOrders, QWidget* parent = nullptr);

private:
    std::function<void()> _onShowParkedOrders;
};
