#include "views/widgets/standard_order_view.h"

#include <utility>

StandardOrderView::StandardOrderView(std::function<void()> onShowParkedOrders, QWidget* parent)
    : QWidget(parent)
    , _onShowParkedOrders(std::move(onShowParkedOrders))
{
    setObjectName(QStringLiteral("standardOrderView"));
}
