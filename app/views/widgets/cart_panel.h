#pragma once

#include <functional>

#include <QWidget>

// The ticket column of the sales screen: the active ticket's lines, totals and actions.
// Reads the cart of the root's holders and redraws when it changes; owns no ticket data.
class CartPanel : public QWidget {
    Q_OBJECT

public:
    explicit CartPanel(std::function<void()> onShowParkedOrders, QWidget* parent = nullptr);

private:
    std::function<void()> _onShowParkedOrders;
};
