#include "views/kds/kitchen_display_screen.h"

#include <QLabel>
#include <QVBoxLayout>

KitchenDisplayScreen::KitchenDisplayScreen(std::function<void()> onExit, QWidget* parent)
    : QWidget(parent)
    , _onExit(std::move(onExit))
{
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(QStringLiteral("Écran Cuisine"), this));
}

KitchenDisplayScreen::~KitchenDisplayScreen() = default;
