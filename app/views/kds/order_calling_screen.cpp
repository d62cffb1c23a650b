#include "views/kds/order_calling_screen.h"

#include <QLabel>
#include <QVBoxLayout>

OrderCallingScreen::OrderCallingScreen(std::function<void()> onExit, QWidget* parent)
    : QWidget(parent)
    , _onExit(std::move(onExit))
{
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(QStringLiteral("Écran d'appel"), this));
}

OrderCallingScreen::~OrderCallingScreen() = default;
