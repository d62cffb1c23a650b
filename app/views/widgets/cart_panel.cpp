#include "views/widgets/cart_panel.h"

#include <utility>

CartPanel::CartPanel(std::function<void()> onShowParkedOrders, QWidget* parent)
    : QWidget(parent)
    , _onShowParkedOrders(std::move(onShowParkedOrders))
{
    setObjectName(QStringLiteral("cartPanel"));
}
